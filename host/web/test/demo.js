// `make play-web` without a display: the page in headless Chromium at a
// phone's size plays a few moves on the 10 x 10 sample by touch and writes a
// screenshot.
//   node --experimental-websocket host/web/test/demo.js BUILD_DIR OUT.png
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, openPage, sleep } = require("./cdp.js");
const { serve } = require("../serve.js");

const BUILD = path.resolve(process.argv[2] || "build-web");
const OUT = path.resolve(process.argv[3] || path.join(BUILD, "play-web.png"));

(async () => {
  const server = await serve(BUILD, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  console.log(`serving ${BUILD} at ${url}`);
  const browser = await launch();
  try {
    const page = await openPage(browser, url, { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
    await page.eval("MosaroHost.appUtils.nativeSetBoolSetting('Settings-PrecisionCursor', 0)");
    await page.eval("MosaroApp.openPuzzle('MOSA0002', 'Flower')");
    await page.waitFor("MosaroHost.stats.firstBoardFrameAt > 0");
    const solution = await page.eval("MosaroApp.listPuzzles().find((p) => p.id === 'MOSA0002').solution");
    const point = (r, c) => page.eval(`(() => { const p = MosaroHost.board.centerOf(${r}, ${c}); const b = document.getElementById("board"), q = b.getBoundingClientRect();
      return { x: q.left + p.x * q.width / b.width, y: q.top + p.y * q.height / b.height }; })()`);
    const swatch = (k) => page.eval(`(() => { const q = document.querySelector('#palette .swatch[data-colour="${k}"]').getBoundingClientRect(); return { x: q.left + q.width / 2, y: q.top + q.height / 2 }; })()`);
    const tap = async (p) => {
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y }] });
      await sleep(40);
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await sleep(80);
    };
    // The upper half of the picture, colour by colour.
    for (const k of [1, 2, 3]) {
      await tap(await swatch(k));
      for (let r = 0; r < 5; r++) for (let c = 0; c < 10; c++) if (solution[r][c] === k) await tap(await point(r, c));
    }
    await sleep(300);
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(OUT, Buffer.from(shot.data, "base64"));
    console.log(`screenshot: ${OUT}`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error("play-web: " + (e.stack || e)); process.exit(1); });
