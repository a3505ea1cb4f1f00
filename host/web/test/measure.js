// Figures of the page in Debian's headless Chromium (software WebGL): time
// from navigation to the first board frame (10 x 10 and a generated
// 200 x 200 puzzle), the frame time of the 200 x 200 board at 1080 x 1920,
// the time from a touch to the frame showing it, and the download sizes.
//   node --experimental-websocket host/web/test/measure.js BUILD_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const { launch, openPage, sleep } = require("./cdp.js");
const { serve } = require("../serve.js");

const BUILD = path.resolve(process.argv[2] || "build-web");
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

(async () => {
  for (const f of ["mosaro.wasm", "mosaro.js", "mosaro.data"]) {
    const raw = fs.readFileSync(path.join(BUILD, f));
    console.log(`size ${f}: ${raw.length} bytes, ${zlib.gzipSync(raw, { level: 9 }).length} gzipped`);
  }
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "mosaro-measure-"));
  const big = path.join(tmp, "MOSB0001.xml");
  execFileSync(path.join(__dirname, "../../../build/mosaro"), ["measure-puzzle", "--size", "200", "200", "--out", big]);
  const bigXml = fs.readFileSync(big, "utf8");
  fs.rmSync(tmp, { recursive: true, force: true });

  const server = await serve(BUILD, 0);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await launch();
  try {
    const page = await openPage(browser, base, { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
    const id = await page.eval(`(() => { const id = MosaroHost.installPuzzle(${JSON.stringify(bigXml)}); return MosaroHost.syncToDisk().then(() => id); })()`);
    await page.eval("MosaroHost.appUtils.nativeSetBoolSetting('Settings-PrecisionCursor', 0)");
    for (const [label, pid] of [["10 x 10", "MOSA0002"], ["10 x 10 (again)", "MOSA0002"], ["200 x 200", id], ["200 x 200 (again)", id]]) {
      // From a blank page, so that the last page's unload (its save) is not counted.
      await page.send("Page.navigate", { url: "about:blank" });
      await page.waitFor("location.href === 'about:blank'");
      await page.send("Page.navigate", { url: `${base}?open=${pid}` });
      const t = await page.waitFor(`MosaroApp.current === ${JSON.stringify(pid)} && MosaroHost.stats.firstBoardFrameAt`, 60000);
      const st = await page.eval("MosaroHost.stats");
      console.log(`first board frame, ${label}: ${t.toFixed(0)} ms after navigation (core ready at ${st.runtimeReadyAt.toFixed(0)}, ` +
                  `puzzle named at ${st.openAt.toFixed(0)}, renderer start ${st.rendererInitMs.toFixed(0)} ms, ` +
                  `frames until then ${st.startFrameMs.join(" + ")} ms)`);
    }
    // Frame time: the board drawn, then one pixel read back, which waits for the drawing.
    const frame = await page.eval(`(() => {
      const gl = document.getElementById("board").getContext("webgl");
      const px = new Uint8Array(4), times = [];
      for (let i = 0; i < 30; i++) {
        const t0 = performance.now();
        MosaroHost.renderer.nativeRender();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      return { median: times[15], min: times[0], w: gl.drawingBufferWidth, h: gl.drawingBufferHeight };
    })()`);
    console.log(`frame of the 200 x 200 board at ${frame.w} x ${frame.h}: median ${frame.median.toFixed(1)} ms, best ${frame.min.toFixed(1)} ms (draw + read-back of one pixel)`);
    // Touch to frame: taps on cells; the page notes when the frame after each is drawn.
    await page.eval("MosaroHost.stats.inputLatencies.length = 0");
    for (let i = 0; i < 10; i++) {
      const p = await page.eval(`(() => { const p = MosaroHost.board.centerOf(100, ${90 + i}); const c = document.getElementById("board"), r = c.getBoundingClientRect();
        return p && { x: r.left + p.x * r.width / c.width, y: r.top + p.y * r.height / c.height }; })()`);
      if (!p) break;
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y, id: 0 }] });
      await sleep(40);
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await sleep(300);
    }
    const lat = await page.eval("MosaroHost.stats.inputLatencies");
    if (lat.length) {
      console.log(`touch to frame on the 200 x 200 board: median ${median(lat.map((l) => l.ms)).toFixed(1)} ms, ` +
                  `worst ${Math.max(...lat.map((l) => l.ms)).toFixed(1)} ms; drawn in the next animation frame ${lat.filter((l) => l.rafs === 1).length} of ${lat.length} times`);
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error("measure: " + (e.stack || e)); process.exit(1); });
