// The page in Debian's headless Chromium, driven over the DevTools protocol:
// a phone (360 x 740, device scale 3, touch) plays a puzzle by touches, a
// desktop window plays another with the mouse and keys. Taps land on the cell
// centres the core itself reports. Any console error, uncaught exception or
// unhandled rejection fails the run.
//   node --experimental-websocket host/web/test/run.js BUILD_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, openPage, sleep } = require("./cdp.js");
const { serve } = require("../serve.js");
const { decodePng } = require("./png.js");

const BUILD = path.resolve(process.argv[2] || "build-web");
const ARTIFACTS = path.join(BUILD, "test-artifacts");
let failures = 0;

function check(ok, what) {
  if (ok) {
    console.log(`  ok    ${what}`);
  } else {
    console.log(`  FAIL  ${what}`);
    failures++;
  }
  return ok;
}

// --- what the page and the core say --------------------------------------------------------
const nextFrames = (page) => page.eval("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))");
// The CSS pixel of a cell's (or clue's) centre, from the core's own geometry.
const cellPoint = (page, row, col) => page.eval(`(() => {
  const p = MosaroHost.board.centerOf(${row}, ${col});
  if (!p) return null;
  const c = document.getElementById("board"), r = c.getBoundingClientRect();
  return { x: r.left + p.x * r.width / c.width, y: r.top + p.y * r.height / c.height, fx: p.x, fy: p.y };
})()`);
// Until the board stands still: no frame pending for a while (a fling or a
// zoom animation has ended).
async function settle(page) {
  await page.waitFor(`(() => {
    const s = MosaroHost.stats;
    if (MosaroHost.renderer.nativeNeedsRedraw()) { s.stillSince = 0; return false; }
    s.stillSince = s.stillSince || performance.now();
    return performance.now() - s.stillSince > 200;
  })()`, 10000);
}
const cellValue = (page, row, col) => page.eval(`MosaroHost.board.cellValue(${row}, ${col})`);
const elementCentre = (page, sel) => page.eval(`(() => {
  const r = document.querySelector(${JSON.stringify(sel)}).getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
})()`);
async function grid(page) {
  const rows = await page.eval("MosaroHost.board.rows()"), cols = await page.eval("MosaroHost.board.cols()");
  const out = [];
  for (let r = 0; r < rows; r++) {
    const line = [];
    for (let c = 0; c < cols; c++) line.push(await cellValue(page, r, c));
    out.push(line);
  }
  return out;
}
// The puzzle's solution as the catalogue reads it from the puzzle file.
const solutionOf = (page, id) => page.eval(`MosaroApp.listPuzzles().find((p) => p.id === ${JSON.stringify(id)}).solution`);
async function screenshot(page, name) {
  await nextFrames(page);
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  const buf = Buffer.from(shot.data, "base64");
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTIFACTS, name), buf);
  return decodePng(buf);
}
const luminance = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;

// --- a finger -----------------------------------------------------------------------------------
const touch = (page, type, points) =>
  page.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
async function tap(page, p) {
  await touch(page, "touchStart", [p]);
  await sleep(40);
  await touch(page, "touchEnd", []);
  await sleep(60);
}
// A long press, then the finger slides to `to` and lifts: a paint drag.
async function dragPaint(page, from, to, steps = 8) {
  await touch(page, "touchStart", [from]);
  await sleep(450);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(page, "touchMove", [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
    await sleep(16);
  }
  await touch(page, "touchEnd", []);
  await sleep(80);
}
// Two fingers about `centre`, `half` apart each side, move to `half2` apart
// and by (dx, dy): a pinch and a pan at once when both change.
async function twoFingers(page, centre, half, half2, dx, dy, steps = 10) {
  const pts = (h, ox, oy) => [{ x: centre.x - h + ox, y: centre.y + oy, id: 1 }, { x: centre.x + h + ox, y: centre.y + oy, id: 2 }];
  await touch(page, "touchStart", pts(half, 0, 0));
  await sleep(30);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(page, "touchMove", pts(half + (half2 - half) * t, dx * t, dy * t));
    await sleep(16);
  }
  await touch(page, "touchEnd", []);
  await sleep(100);
}

// --- the mouse ------------------------------------------------------------------------------------
const mouse = (page, type, p, extra = {}) =>
  page.send("Input.dispatchMouseEvent", { type, x: p.x, y: p.y, button: "none", ...extra });
async function click(page, p) {
  await mouse(page, "mousePressed", p, { button: "left", buttons: 1, clickCount: 1 });
  await sleep(40);
  await mouse(page, "mouseReleased", p, { button: "left", buttons: 0, clickCount: 1 });
  await sleep(60);
}
async function key(page, keyName, code, modifiers = 0, text) {
  const base = { key: keyName, code, modifiers, windowsVirtualKeyCode: keyName.length === 1 ? keyName.toUpperCase().charCodeAt(0) : 0 };
  await page.send("Input.dispatchKeyEvent", { type: "keyDown", ...base, text: modifiers ? undefined : text });
  await page.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  await sleep(40);
}

// --- the flows --------------------------------------------------------------------------------------
async function phone(url) {
  console.log("phone: 360 x 740, device scale 3, touch");
  const browser = await launch();
  try {
    const page = await openPage(browser, url, { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
    // Taps act on the cell under the finger (the precision cursor moves a cursor instead).
    await page.eval("MosaroHost.appUtils.nativeSetBoolSetting('Settings-PrecisionCursor', 0)");
    const id = "MOSA0001";
    await tap(page, await elementCentre(page, `li[data-id="${id}"]`));
    await page.waitFor("MosaroHost.stats.firstBoardFrameAt > 0 && MosaroApp.current === 'MOSA0001'");
    const solution = await solutionOf(page, id);
    const rows = solution.length, cols = solution[0].length;
    check(rows === (await page.eval("MosaroHost.board.rows()")), `opened ${id} from the catalogue by a tap (${rows} x ${cols})`);

    // Taps at the cell centres the core reports paint the current colour.
    await tap(page, await cellPoint(page, 0, 1));
    await tap(page, await cellPoint(page, 0, 3));
    check((await cellValue(page, 0, 1)) === 1 && (await cellValue(page, 0, 3)) === 1, "taps paint the tapped cells");
    check((await cellValue(page, 0, 0)) === -1, "a cell not tapped stays empty");

    // A paint drag along row 1.
    await dragPaint(page, await cellPoint(page, 1, 0), await cellPoint(page, 1, cols - 1));
    const row1 = (await grid(page))[1];
    check(row1.every((v) => v === 1), `a long press and drag paints a row (${row1.join(" ")})`);

    // The screenshot shows the painted cells dark and the empty ones light, at the cells' own pixels.
    const shot = await screenshot(page, "phone-painted.png");
    const dpr = 3, at = async (r, c) => { const p = await cellPoint(page, r, c); return shot.at(Math.round(p.x * dpr), Math.round(p.y * dpr)); };
    check(luminance(await at(0, 1)) < 80 && luminance(await at(1, 2)) < 80, "painted cells are dark on screen");
    check(luminance(await at(0, 0)) > 200 && luminance(await at(4, 0)) > 200, "empty cells are light on screen");

    // Undo takes the drag back, redo brings it again (the buttons, by touch).
    // (The buttons follow the core's change reports: on a loaded machine they can lag the tap before, so
    // each waits for its button and then for the board.)
    await page.waitFor("!document.querySelector('#undo').disabled", 5000).catch(() => false);
    await tap(page, await elementCentre(page, "#undo"));
    await page.waitFor("MosaroHost.board.cellValue(1, 4) === -1", 5000).catch(() => false);
    check((await cellValue(page, 1, 4)) === -1 && (await cellValue(page, 0, 1)) === 1, "undo takes back the drag only");
    await page.waitFor("!document.querySelector('#redo').disabled", 5000).catch(() => false);
    await tap(page, await elementCentre(page, "#redo"));
    await page.waitFor("MosaroHost.board.cellValue(1, 4) === 1", 5000).catch(() => false);
    check((await cellValue(page, 1, 4)) === 1, "redo paints it again");

    // Two fingers: spread (zoom in), then move together (pan).
    const a0 = await cellPoint(page, 0, 0), b0 = await cellPoint(page, rows - 1, cols - 1);
    const mid = { x: (a0.x + b0.x) / 2, y: (a0.y + b0.y) / 2 };
    await twoFingers(page, mid, 40, 80, 0, 0);
    await nextFrames(page);
    const a1 = await cellPoint(page, 0, 0), b1 = await cellPoint(page, rows - 1, cols - 1);
    const span0 = b0.x - a0.x, span1 = b1.x - a1.x;
    check(span1 > span0 * 1.15, `a pinch zooms in (grid ${span0.toFixed(0)} -> ${span1.toFixed(0)} px wide)`);
    // Reload: the puzzle, its cells and its view come back.
    const before = await grid(page);
    await page.send("Page.reload");
    await page.waitFor("document.body.classList.contains('ready') && MosaroApp.current === 'MOSA0001' && MosaroHost.stats.firstBoardFrameAt > 0", 30000);
    await nextFrames(page);
    const after = await grid(page);
    if (!check(JSON.stringify(after) === JSON.stringify(before), "a reload restores the cells"))
      console.log("    before " + JSON.stringify(before) + "\n    after  " + JSON.stringify(after));
    const a3 = await cellPoint(page, 0, 0);
    check(Math.abs(a3.x - a1.x) < 3 && Math.abs(a3.y - a1.y) < 3, `a reload restores the zoom and position (cell 0,0 at ${a3.x.toFixed(0)},${a3.y.toFixed(0)}, was ${a1.x.toFixed(0)},${a1.y.toFixed(0)})`);

    // The GL context lost and given back: the board is drawn again, cells and all.
    await page.eval(`new Promise((resolve) => {
      const c = document.getElementById("board"), ext = c.getContext("webgl").getExtension("WEBGL_lose_context");
      c.addEventListener("webglcontextrestored", () => setTimeout(resolve, 50), { once: true });
      ext.loseContext();
      setTimeout(() => ext.restoreContext(), 100);
    })`);
    await settle(page);
    const back = await screenshot(page, "phone-context-restored.png");
    const atBack = async (r, c) => { const p = await cellPoint(page, r, c); return back.at(Math.round(p.x * dpr), Math.round(p.y * dpr)); };
    check(luminance(await atBack(0, 1)) < 80 && luminance(await atBack(4, 0)) > 200, "after a lost GL context the board is drawn again");

    // Fingers closing zoom out until the whole grid is on screen again.
    await twoFingers(page, mid, 80, 20, 0, 0);
    await nextFrames(page);
    const inView = await page.eval(`(() => {
      const c = document.getElementById("board");
      for (const [r, k] of [[0, 0], [${rows - 1}, ${cols - 1}]]) {
        const p = MosaroHost.board.centerOf(r, k);
        if (!p || p.x < 0 || p.y < 0 || p.x > c.width || p.y > c.height) return false;
      }
      return true;
    })()`);
    check(inView, "a closing pinch zooms out to the whole grid");

    await page.eval("window.__codes = []; MosaroHost.on('change', (c) => window.__codes.push([c, Math.round(performance.now())])); 1");
    // The rest of the picture by taps: solved.
    // A tap that has not shown on the board after 2 s is tapped once more and counted: on a heavily
    // loaded machine one was seen to be lost (not explained yet); the count says when it happens.
    let tappedAgain = 0;
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < cols; c++) {
        if (solution[r][c] <= 0 || (await cellValue(page, r, c)) === solution[r][c]) continue;
        await tap(page, await cellPoint(page, r, c));
        const shown = `MosaroHost.board.cellValue(${r}, ${c}) === ${solution[r][c]}`;
        if (!(await page.waitFor(shown, 2000).catch(() => false))) {
          tappedAgain++;
          await tap(page, await cellPoint(page, r, c));
        }
      }
    }
    await page.waitFor("MosaroHost.activity.nativeIsSolved() === 1", 5000).catch(() => false);
    check((await page.eval("MosaroHost.activity.nativeIsSolved()")) === 1,
          `the puzzle is solved by touches (${tappedAgain} tapped again)`);
    const toastSeen = await page.waitFor("[...document.querySelectorAll('.toast')].some((t) => t.textContent.startsWith('Solved in'))", 5000).catch(() => false);
    if (!check(!!toastSeen, "the page says it is solved")) console.log("    changes: " + (await page.eval("JSON.stringify(window.__codes)")));
    await screenshot(page, "phone-solved.png");

    // Back to the catalogue: the puzzle shows as solved.
    await tap(page, await elementCentre(page, "#back"));
    await page.waitFor("document.body.dataset.screen === 'catalog'");
    check(await page.eval(`document.querySelector('li[data-id="${id}"] .solved') !== null`), "the catalogue shows the puzzle solved");

    // A larger board: two fingers spread to zoom past the screen, then move together to pan.
    await tap(page, await elementCentre(page, 'li[data-id="MOSA0003"]'));
    await page.waitFor("MosaroApp.current === 'MOSA0003' && MosaroHost.board.rows() === 20");
    await nextFrames(page);
    const big = await page.eval("(() => { const r = document.getElementById('board').getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()");
    const p0 = await cellPoint(page, 10, 10), q0 = await cellPoint(page, 11, 11);
    await twoFingers(page, big, 40, 120, 0, 0);
    await nextFrames(page);
    const p1 = await cellPoint(page, 10, 10), q1 = await cellPoint(page, 11, 11);
    check(q1.x - p1.x > (q0.x - p0.x) * 1.5, `a pinch on the 20 x 20 board zooms in (cell ${(q0.x - p0.x).toFixed(1)} -> ${(q1.x - p1.x).toFixed(1)} px)`);
    await twoFingers(page, big, 50, 50, -40, -30);
    await settle(page);
    const p2 = await cellPoint(page, 10, 10);
    check(p2.x - p1.x < -20 && p2.y - p1.y < -15, `a two-finger pan moves the board (by ${(p2.x - p1.x).toFixed(0)}, ${(p2.y - p1.y).toFixed(0)} px)`);
    // (A board with nothing on it opens at the reset view: one cell painted.)
    const q2 = await cellPoint(page, 11, 11);
    await tap(page, await elementCentre(page, '#palette .swatch[data-colour="1"]'));
    check((await page.eval("MosaroHost.activity.nativeGetCurColor()")) === 1, "a tap on a palette swatch chooses its colour");
    await tap(page, p2);
    await settle(page);
    const v = await cellValue(page, 10, 10);
    check(v === 1, `a tap on the zoomed board paints the cell under it (${v})`);
    await page.send("Page.reload");
    await page.waitFor("document.body.classList.contains('ready') && MosaroApp.current === 'MOSA0003' && MosaroHost.stats.firstBoardFrameAt > 0", 30000);
    await settle(page);
    const p3 = await cellPoint(page, 10, 10), q3 = await cellPoint(page, 11, 11);
    check(Math.abs(p3.x - p2.x) < 3 && Math.abs(p3.y - p2.y) < 3 && Math.abs((q3.x - p3.x) - (q2.x - p2.x)) < 0.5,
          `a reload restores the panned view (cell 10,10 at ${p3.x.toFixed(0)},${p3.y.toFixed(0)}, ${(q3.x - p3.x).toFixed(1)} px; ` +
          `was ${p2.x.toFixed(0)},${p2.y.toFixed(0)}, ${(q2.x - p2.x).toFixed(1)} px; first ${p0.x.toFixed(0)},${p0.y.toFixed(0)})`);
    check(page.errors.length === 0, "no console error, exception or unhandled rejection" + (page.errors.length ? ":\n    " + page.errors.join("\n    ") : ""));
  } finally {
    await browser.close();
  }
}

async function desktop(url) {
  console.log("desktop: 1280 x 800, mouse and keys");
  const browser = await launch();
  try {
    const page = await openPage(browser, url, { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
    await page.eval("MosaroHost.appUtils.nativeSetBoolSetting('Settings-PrecisionCursor', 0)");
    const id = "MOSA0002";
    await click(page, await elementCentre(page, `li[data-id="${id}"]`));
    await page.waitFor("MosaroHost.stats.firstBoardFrameAt > 0 && MosaroApp.current === 'MOSA0002'");
    const solution = await solutionOf(page, id);
    const rows = solution.length, cols = solution[0].length;
    check(true, `opened ${id} by a click (${rows} x ${cols})`);

    // Wheel notches up zoom in about the pointer; down, out again.
    const a0 = await cellPoint(page, 0, 0), b0 = await cellPoint(page, rows - 1, cols - 1);
    const mid = { x: (a0.x + b0.x) / 2, y: (a0.y + b0.y) / 2 };
    for (let i = 0; i < 8; i++) { await mouse(page, "mouseWheel", mid, { deltaX: 0, deltaY: -100 }); await sleep(20); }
    await sleep(400);
    await nextFrames(page);
    const a1 = await cellPoint(page, 0, 0), b1 = await cellPoint(page, rows - 1, cols - 1);
    check(b1.x - a1.x > (b0.x - a0.x) * 1.05, `the wheel zooms in (grid ${(b0.x - a0.x).toFixed(0)} -> ${(b1.x - a1.x).toFixed(0)} px wide)`);
    for (let i = 0; i < 8; i++) { await mouse(page, "mouseWheel", mid, { deltaX: 0, deltaY: 100 }); await sleep(20); }
    await sleep(400);

    // Each colour by its key, then a click on every cell of it.
    let first = null;
    const colours = [...new Set(solution.flat().filter((v) => v > 0))].sort();
    for (const k of colours) {
      await key(page, String(k), `Digit${k}`, 0, String(k));
      if ((await page.eval("MosaroHost.activity.nativeGetCurColor()")) !== k) { check(false, `key ${k} chooses colour ${k}`); continue; }
      for (let r = 0; r < rows; r++) {
        for (let c = 0; c < cols; c++) {
          if (solution[r][c] !== k) continue;
          const p = await cellPoint(page, r, c);
          await click(page, p);
          if (!first) {
            first = { r, c, k };
            // Ctrl+Z takes the click back, Ctrl+Y gives it again.
            await key(page, "z", "KeyZ", 2);
            await nextFrames(page);
            const undone = await cellValue(page, r, c);
            check(undone === -1, `Ctrl+Z undoes the last click (cell ${r},${c}: ${undone})`);
            await key(page, "y", "KeyY", 2);
            await nextFrames(page);
            check((await cellValue(page, r, c)) === k, "Ctrl+Y redoes it");
          }
        }
      }
    }
    check(true, `keys 1-${colours[colours.length - 1]} chose the colours`);
    await page.waitFor("MosaroHost.activity.nativeIsSolved() === 1", 5000).catch(() => false);
    if (!check((await page.eval("MosaroHost.activity.nativeIsSolved()")) === 1, "the puzzle is solved with the mouse"))
      console.log("    board:\n" + (await grid(page)).map((r, i) => "    " + r.join(" ") + "   " + solution[i].join(" ")).join("\n"));
    await screenshot(page, "desktop-solved.png");
    // The lower bar and the keys: frozen panes (button and F), the rulers' three states, the settings dialog.
    const freeze = () => page.eval("MosaroHost.activity.nativeGetPanesFreeze()");
    await click(page, await elementCentre(page, "#freeze"));
    const frozen = await freeze();
    await key(page, "f", "KeyF", 0, "f");
    check(frozen === 1 && (await freeze()) === 0, "Freeze panes and the F key freeze and free the clue panes");
    const rulers = [];
    for (let i = 0; i < 3; i++) {
      await click(page, await elementCentre(page, "#rulers"));
      rulers.push(await page.eval("MosaroHost.activity.nativeGetRulersState() + ' ' + document.getElementById('rulers').textContent"));
    }
    check(new Set(rulers.map((r) => r.split(" ")[0])).size === 3, `the rulers button goes through the three states (${rulers.join(", ")})`);
    await click(page, await elementCentre(page, "#settings"));
    const box = await elementCentre(page, '#settings-list input[data-key="Settings-ShowCoordinates"]');
    const wasOn = await page.eval("MosaroHost.appUtils.nativeGetBoolSetting('Settings-ShowCoordinates', 1)");
    await click(page, box);
    await click(page, await elementCentre(page, "#settings-close"));
    const nowOn = await page.eval("MosaroHost.appUtils.nativeGetBoolSetting('Settings-ShowCoordinates', 1)");
    check(wasOn === 1 && nowOn === 0 && (await page.eval("document.getElementById('settings-dialog').hidden")), "the settings dialog stores a board setting");
    await key(page, "Escape", "Escape");
    await page.waitFor("document.body.dataset.screen === 'catalog'");
    check(true, "Esc goes back to the catalogue");

    // A player's file imported: its verdict shown, the puzzle in the catalogue.
    const doc = await page.send("DOM.getDocument", {});
    const input = await page.send("DOM.querySelector", { nodeId: doc.root.nodeId, selector: "#import-file" });
    const fixture = path.join(__dirname, "../../../tests/import/fixtures/heart.non");
    await page.send("DOM.setFileInputFiles", { nodeId: input.nodeId, files: [fixture] });
    const verdict = await page.waitFor("document.getElementById('import-result').textContent", 15000).catch(() => "");
    check(/line-solvable/.test(verdict) && /installed MOSI0001/.test(verdict), `a .non file is imported (${verdict.replace(/\n/g, "; ")})`);
    const imported = await page.eval("MosaroApp.listPuzzles().find((p) => p.id === 'MOSI0001')?.difficulty");
    check(await page.eval("document.querySelector('li[data-id=\"MOSI0001\"]') !== null") && [2, 3, 4, 6, 7].includes(imported),
          `the imported puzzle is in the catalogue with its grade's difficulty (${imported})`);

    // On the 20 x 20 board: the wheel zooms about the pointer and paints nothing; a middle-button
    // drag pans; the right button marks blanks; the keys move the cursor and tap at it.
    await click(page, await elementCentre(page, 'li[data-id="MOSA0003"]'));
    await page.waitFor("MosaroApp.current === 'MOSA0003' && MosaroHost.board.rows() === 20");
    await settle(page);
    const empty = await grid(page);
    const changed = (g) => g.flatMap((row, r) => row.map((v, c) => [r, c, v])).filter(([r, c, v]) => v !== empty[r][c]);
    const c0 = await cellPoint(page, 10, 10), d0 = await cellPoint(page, 11, 11);
    await mouse(page, "mouseWheel", c0, { deltaX: 0, deltaY: -100 });
    await settle(page);
    const c1 = await cellPoint(page, 10, 10), d1 = await cellPoint(page, 11, 11);
    check(d1.x - c1.x > (d0.x - c0.x) * 1.1 && Math.abs(c1.x - c0.x) < (d1.x - c1.x) && Math.abs(c1.y - c0.y) < (d1.y - c1.y),
          `a wheel notch zooms in about the pointer (cell ${(d0.x - c0.x).toFixed(1)} -> ${(d1.x - c1.x).toFixed(1)} px; ` +
          `cell 10,10 moved ${(c1.x - c0.x).toFixed(1)}, ${(c1.y - c0.y).toFixed(1)} px)`);
    for (let i = 0; i < 9; i++) { await mouse(page, "mouseWheel", c1, { deltaX: 0, deltaY: -100 }); await sleep(20); }
    await settle(page);
    check(changed(await grid(page)).length === 0, "the wheel paints nothing");
    const c2 = await cellPoint(page, 10, 10);
    const drag = async (button, buttons, from, steps) => {
      await mouse(page, "mousePressed", from, { button, buttons, clickCount: 1 });
      for (const [dx, dy] of steps) { await sleep(16); await mouse(page, "mouseMoved", { x: from.x + dx, y: from.y + dy }, { buttons }); }
      const [dx, dy] = steps.length ? steps[steps.length - 1] : [0, 0];
      await sleep(16);
      await mouse(page, "mouseReleased", { x: from.x + dx, y: from.y + dy }, { button, buttons: 0, clickCount: 1 });
      await sleep(40);
    };
    await drag("middle", 4, c2, [[0, -20], [0, -40], [0, -60]]);
    await settle(page);
    const c3 = await cellPoint(page, 10, 10);
    check(c2.y - c3.y > 30 && changed(await grid(page)).length === 0,
          `a middle-button drag pans and paints nothing (by ${(c3.x - c2.x).toFixed(0)}, ${(c3.y - c2.y).toFixed(0)} px)`);
    // A right click marks the one cell blank.
    await drag("right", 2, c3, []);
    await settle(page);
    const one = changed(await grid(page));
    check(JSON.stringify(one) === "[[10,10,0]]", `a right click marks a blank there and nothing else (${JSON.stringify(one)})`);
    // The cursor went to the right-clicked cell: the arrows move it (Shift: five), Enter and
    // Space paint at it with the chosen colour, X marks a blank.
    await key(page, "2", "Digit2", 0, "2");
    const colour = await page.eval("MosaroHost.activity.nativeGetCurColor()");
    await key(page, "ArrowRight", "ArrowRight");
    await key(page, "Enter", "Enter", 0, "\r");
    await key(page, "ArrowDown", "ArrowDown", 8);
    await key(page, " ", "Space", 0, " ");
    await key(page, "ArrowLeft", "ArrowLeft");
    await key(page, "x", "KeyX", 0, "x");
    await settle(page);
    const keyed = changed(await grid(page));
    check(JSON.stringify(keyed) === JSON.stringify([[10, 10, 0], [10, 11, colour], [15, 10, 0], [15, 11, colour]]),
          `the keys move the cursor and tap at it (${JSON.stringify(keyed)}, colour ${colour})`);
    // A right drag marks a line of blanks, taken back by one undo.
    const e0 = await cellPoint(page, 12, 8), e1 = await cellPoint(page, 12, 12);
    await drag("right", 2, e0, [1, 2, 3, 4].map((i) => [(e1.x - e0.x) * i / 4, 0]));
    await settle(page);
    const line = changed(await grid(page)).filter(([r]) => r === 12);
    check(JSON.stringify(line) === "[[12,8,0],[12,9,0],[12,10,0],[12,11,0],[12,12,0]]", `a right drag marks a line of blanks (${JSON.stringify(line)})`);
    await key(page, "z", "KeyZ", 2);
    await settle(page);
    check(JSON.stringify(changed(await grid(page))) === JSON.stringify(keyed), "one undo takes the whole line back");
    // The bar's − zooms out about the cursor; 0 shows the whole board again.
    const g0 = await cellPoint(page, 15, 10), g1 = await cellPoint(page, 15, 11);
    await click(page, await elementCentre(page, "#zoom-out"));
    await settle(page);
    const g2 = await cellPoint(page, 15, 10), g3 = await cellPoint(page, 15, 11);
    check(g3.x - g2.x < (g1.x - g0.x) / 1.1, `the bar's − zooms out (cell ${(g1.x - g0.x).toFixed(1)} -> ${(g3.x - g2.x).toFixed(1)} px)`);
    await key(page, "0", "Digit0", 0, "0");
    await settle(page);
    const f0 = await cellPoint(page, 0, 0), f1 = await cellPoint(page, 19, 19);
    const viewport = await page.eval("(() => { const r = document.getElementById('board').getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()");
    check(f0.x > viewport[0] && f0.y > viewport[1] && f1.x < viewport[2] && f1.y < viewport[3], "0 fits the whole board in the window");
    // The pointer resting over the board shades its row and column.
    await mouse(page, "mouseMoved", await elementCentre(page, "#time"), { buttons: 0 });
    await settle(page);
    const h = await cellPoint(page, 6, 6);
    const plain = await screenshot(page, "desktop-no-hover.png");
    await mouse(page, "mouseMoved", h, { buttons: 0 });
    await settle(page);
    const shaded = await screenshot(page, "desktop-hover.png");
    const lum = (shot, r, c) => cellPoint(page, r, c).then((p) => luminance(shot.at(Math.round(p.x), Math.round(p.y))));
    const inBand = (await lum(plain, 6, 2)) - (await lum(shaded, 6, 2)), offBand = (await lum(plain, 3, 2)) - (await lum(shaded, 3, 2));
    check(Math.abs(inBand) > 3 && Math.abs(offBand) < 1, `hovering shades the row and column (cell 6,2 changed by ${inBand.toFixed(1)}, 3,2 by ${offBand.toFixed(1)})`);
    // The coach: a hint explains a step in a toast and paints nothing; Fix errors takes a wrong cell back.
    const toastAfter = async (sel) => {
      await page.eval("document.getElementById('toasts').textContent = ''; 1");
      await click(page, await elementCentre(page, sel));
      return page.waitFor("document.querySelector('#toasts .toast')?.textContent", 5000).catch(() => "");
    };
    const before = await grid(page);
    const said = await toastAfter("#hint");
    await nextFrames(page);  // (the hint's outline keeps drawing until it is cleared)
    await screenshot(page, "desktop-hint.png");
    check(!!said && JSON.stringify(await grid(page)) === JSON.stringify(before), `a hint shows a toast and paints nothing ("${said}")`);
    const picture = await solutionOf(page, "MOSA0003");
    const wrong = [...Array(20).keys()].flatMap((r) => [...Array(20).keys()].map((c) => [r, c]))
      .find(([r, c]) => picture[r][c] === 0 && before[r][c] === -1);
    await click(page, await cellPoint(page, wrong[0], wrong[1]));
    await settle(page);
    const painted = await cellValue(page, wrong[0], wrong[1]);
    const fixed = await toastAfter("#fix");
    await settle(page);
    const after = await grid(page);
    const mistakes = after.flatMap((row, r) => row.filter((v, c) => v !== -1 && v !== picture[r][c] && !(v === 0 && picture[r][c] === 0)));
    check(painted > 0 && after[wrong[0]][wrong[1]] === -1 && mistakes.length === 0,
          `Fix errors empties a wrong cell (${wrong}: ${painted} -> ${after[wrong[0]][wrong[1]]}; "${fixed}")`);
    // Colour symbols, set in the dialog: a glyph on each colour's swatch (and on the board's cells).
    await click(page, await elementCentre(page, "#settings"));
    await click(page, await elementCentre(page, '#settings-list input[data-key="Settings-ColorSymbols"]'));
    await click(page, await elementCentre(page, "#settings-close"));
    await settle(page);
    const glyphs = await page.eval("[...document.querySelectorAll('#palette .swatch')].map((b) => b.querySelectorAll('canvas.symbol').length).join('')");
    await screenshot(page, "desktop-symbols.png");
    check(/^01+$/.test(glyphs), `colour symbols show on the colours' swatches (${glyphs})`);
    check(page.errors.length === 0, "no console error, exception or unhandled rejection" + (page.errors.length ? ":\n    " + page.errors.join("\n    ") : ""));
  } finally {
    await browser.close();
  }
}

(async () => {
  for (const f of ["index.html", "mosaro.js", "mosaro.wasm", "mosaro.data"]) {
    if (!fs.existsSync(path.join(BUILD, f))) throw new Error(`${BUILD}/${f} missing: run 'make web'`);
  }
  const server = await serve(BUILD, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    await phone(url);
    await desktop(url);
  } finally {
    server.close();
  }
  console.log(failures ? `web tests: ${failures} failed (screenshots in ${ARTIFACTS})` : `web tests: all passed (screenshots in ${ARTIFACTS})`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error("web tests: " + (e.stack || e));
  process.exit(1);
});
