// The page: the catalogue of installed puzzles and the puzzle screen around the
// core's canvas (palette, undo/redo, check, restart, solution, settings, frozen
// panes, rulers, toasts), and the player's input turned into the core's touches.
"use strict";

(() => {
  const $ = (sel) => document.querySelector(sel);
  const H = MosaroHost;
  const DIFFICULTY = ["Not available", "Ultra easy", "Very easy", "Easy", "Medium", "Medium plus", "Hard", "Very hard"];
  const RULERS = ["Rulers off", "Rulers follow", "Rulers locked"];
  const CURSOR_TIP = "Tip: with the precision cursor, drag anywhere on the board to move the cursor, then tap to paint the cell under it.";
  const SETTINGS = [
    ["Settings-PrecisionCursor", "Precision cursor", true],
    ["Settings-ShowErrors", "Show errors as you play", false],
    ["Settings-CheckOffHints", "Check off clues automatically", true],
    ["Settings-MarkBlankCells", "Mark blank cells automatically", false],
    ["Settings-ShowCoordinates", "Show row and column numbers", true],
    ["Settings-ShowBlockCounter", "Show the run counter while dragging", true],
    ["Settings-ColorSymbols", "Colour symbols (tell colours apart by shape)", false],
  ];
  const SYMBOL_SIDE = 22;  // glyph side on a swatch, in CSS pixels

  const formatTime = (seconds) => {
    const h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = Math.floor(seconds % 60);
    const two = (v) => String(v).padStart(2, "0");
    return h > 0 ? `${h}:${two(m)}:${two(s)}` : `${m}:${two(s)}`;
  };
  const hex = (rgb) => "#" + (rgb & 0xffffff).toString(16).padStart(6, "0");

  // --- toasts ----------------------------------------------------------------------------------
  function toast(text, long) {
    if (!text) return;
    const t = document.createElement("div");
    t.className = "toast";
    t.textContent = text;
    $("#toasts").appendChild(t);
    setTimeout(() => t.remove(), long ? 6000 : 3000);
  }

  // --- the catalogue: read straight from the files, as the desktop host does ----------------
  function childEl(el, name) {
    if (!el) return null;
    for (const c of el.children) if (c.tagName === name) return c;
    return null;
  }
  function readGrid(grid, w, h) {
    if (!grid) return null;
    const rows = [];
    for (const row of grid.children) {
      if (row.tagName !== "row") continue;
      const y = parseInt(row.getAttribute("y"), 10);
      const cells = row.textContent.trim().split(/\s+/).map((v) => parseInt(v, 10));
      if (y >= 0 && y < h && cells.length === w) rows[y] = cells;
    }
    return rows;
  }
  function parseXml(path) {
    try {
      const doc = new DOMParser().parseFromString(H.FS.readFile(path, { encoding: "utf8" }), "application/xml");
      return doc.querySelector("parsererror") ? null : doc.documentElement;
    } catch (e) {
      return null;
    }
  }
  function readPuzzle(path) {
    const root = parseXml(path);
    const header = childEl(root, "header"), data = childEl(root, "data");
    const code = childEl(header, "code"), serial = childEl(header, "serialNumber");
    const dims = childEl(data, "dimensions");
    if (!code || !serial || !dims) return null;
    const id = (code.getAttribute("family") || "") + (code.getAttribute("variant") || "") + serial.textContent.trim();
    let name = "", difficulty = 0;
    for (const e of childEl(header, "properties")?.children || []) {
      if (e.tagName === "text" && e.getAttribute("name") === "name" && !name) name = e.textContent.trim();
      if (e.tagName === "numeric" && e.getAttribute("name") === "difficulty") difficulty = parseInt(e.getAttribute("value"), 10) || 0;
    }
    const w = parseInt(dims.getAttribute("width"), 10), h = parseInt(dims.getAttribute("height"), 10);
    if (!(w > 0 && h > 0 && w <= 2000 && h <= 2000)) return null;
    const palette = [];
    for (const c of childEl(data, "palette")?.children || []) {
      const cid = parseInt(c.getAttribute("id"), 10);
      if (cid >= 0 && cid < 64) palette[cid] = parseInt(c.getAttribute("rgb"), 16) & 0xffffff;
    }
    return { id, serial: serial.textContent.trim(), name, difficulty, w, h, palette,
             solution: readGrid(childEl(data, "solution"), w, h) };
  }
  function entryOf(p, savePath) {
    let total = 0, solved = false, filled = 0;
    const root = H.FS.analyzePath(savePath).exists ? parseXml(savePath) : null;
    const header = childEl(root, "header"), code = childEl(header, "code");
    // A save made for another puzzle (its serial differs) is dropped by the core, and here.
    if (code && code.getAttribute("serial") === p.serial) {
      const time = childEl(header, "time"), flags = childEl(header, "flags");
      if (time) total = Math.max(0, parseInt(time.getAttribute("total"), 10) || 0);
      if (flags) solved = /^(true|1)$/.test(flags.getAttribute("solved") || "");
      const cells = readGrid(childEl(childEl(root, "data"), "solution"), p.w, p.h);
      for (const row of cells || []) for (const v of row || []) if (v >= 0) filled++;
    }
    return { ...p, playSeconds: total, solved, progress: solved ? 1 : filled / (p.w * p.h) };
  }
  function listPuzzles() {
    const out = [];
    const base = `${H.dataRoot}/${H.family}/puzzles`;
    if (!H.FS.analyzePath(base).exists) return out;
    for (const set of H.FS.readdir(base)) {
      if (set === "." || set === "..") continue;
      for (const id of H.FS.readdir(`${base}/${set}`)) {
        if (id === "." || id === "..") continue;
        const caf = `${base}/${set}/${id}/caf.xml`;
        if (!H.FS.analyzePath(caf).exists) continue;
        const p = readPuzzle(caf);
        // The core opens a puzzle by the directory of its id.
        if (p && H.dataDir(p.id) === `${base}/${set}/${id}`) out.push(entryOf(p, `${base}/${set}/${id}/save.xml`));
      }
    }
    return out.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  }
  function pictureOf(e, side) {
    const c = document.createElement("canvas");
    const cell = Math.max(1, Math.floor(side / Math.max(e.w, e.h)));
    c.width = e.w * cell;
    c.height = e.h * cell;
    const g = c.getContext("2d");
    for (let y = 0; y < e.h; y++) {
      for (let x = 0; x < e.w; x++) {
        const v = e.solution?.[y]?.[x];
        g.fillStyle = v >= 0 && e.palette[v] !== undefined ? hex(e.palette[v]) : "#ffffff";
        g.fillRect(x * cell, y * cell, cell, cell);
      }
    }
    c.className = "picture";
    return c;
  }
  // A player's own file (.non, webpbn XML, PNG): each puzzle's verdict is
  // shown; the fair ones join the catalogue.
  function importChosen(ev) {
    const file = ev.target.files && ev.target.files[0];
    ev.target.value = "";
    if (!file) return;
    file.arrayBuffer()
      .then((buf) => H.importFile(file.name, new Uint8Array(buf)))
      .then((lines) => {
        for (const line of lines) toast(line, true);
        $("#import-result").textContent = lines.join("\n");
        showCatalog();
      }, (err) => toast(`${file.name}: ${err.message || err}`, true));
  }
  function showCatalog() {
    document.body.dataset.screen = "catalog";
    const list = $("#catalog-list");
    list.textContent = "";
    for (const e of listPuzzles()) {
      const li = document.createElement("li");
      li.className = "entry";
      li.dataset.id = e.id;
      li.tabIndex = 0;
      const tile = document.createElement("div");
      tile.className = "tile";
      if (e.solved) tile.appendChild(pictureOf(e, 72));
      else tile.textContent = `${e.w}×${e.h}`;
      const text = document.createElement("div");
      text.className = "text";
      const status = e.solved ? `Solved in ${formatTime(e.playSeconds)}`
        : e.progress > 0 || e.playSeconds > 0 ? `${Math.round(e.progress * 100)}% filled, ${formatTime(e.playSeconds)}` : "Not started";
      const colours = Math.max(0, e.palette.length - 1);
      text.innerHTML = "<b></b><span></span><span></span>";
      text.children[0].textContent = e.name || e.id;
      text.children[1].textContent = `${e.w} × ${e.h}, ${colours} colour${colours === 1 ? "" : "s"}, ${DIFFICULTY[e.difficulty] || ""}`;
      text.children[2].textContent = status;
      text.children[2].className = e.solved ? "solved" : "";
      li.append(tile, text);
      li.addEventListener("click", () => openPuzzle(e.id, e.name || e.id));
      li.addEventListener("keydown", (ev) => {
        if (ev.key !== "Enter") return;
        ev.stopPropagation();  // the Enter that opens the puzzle is no tap on its board
        openPuzzle(e.id, e.name || e.id);
      });
      list.appendChild(li);
    }
  }

  // --- the puzzle screen -----------------------------------------------------------------------
  let current = null, clock = 0, solutionShown = false, wasSolved = null;
  function openPuzzle(id, name) {
    current = id;
    wasSolved = null;  // a puzzle opened solved says nothing
    document.body.dataset.screen = "puzzle";
    $("#puzzle-name").textContent = name;
    H.open(id);
    refresh();
    clock = setInterval(refreshTime, 1000);
    $("#board").focus();
  }
  function backToCatalog() {
    if (!current) return Promise.resolve();
    cancelInput();
    clearInterval(clock);
    current = null;
    return H.leave().then(showCatalog);
  }
  function refreshTime() {
    if (current) $("#time").textContent = formatTime(H.activity.nativeGetPlayTime());
  }
  function refresh() {
    if (!current) return;
    const a = H.activity;
    $("#undo").disabled = !a.nativeHasUndo();
    $("#redo").disabled = !a.nativeHasRedo();
    const solved = !!a.nativeIsSolved();
    // The moment the picture is complete, by play or by "Show solution".
    if (solved && wasSolved === false) {
      toast(solutionShown ? "Here is the picture" : `Solved in ${formatTime(a.nativeGetPlayTime())}!`);
      solutionShown = false;
    }
    wasSolved = solved;
    for (const b of ["#check", "#hint", "#fix", "#solution"]) $(b).disabled = solved;
    document.body.classList.toggle("solved", solved);
    $("#freeze").classList.toggle("on", !!a.nativeGetPanesFreeze());
    $("#rulers").textContent = RULERS[a.nativeGetRulersState()] || RULERS[1];
    const colours = a.nativeGetColors() || [];
    const cur = a.nativeGetCurColor();
    const bar = $("#palette");
    if (bar.childElementCount !== colours.length) {
      bar.textContent = "";
      symbolsShown = null;
      colours.forEach((rgb, k) => {
        const b = document.createElement("button");
        b.className = "swatch";
        b.dataset.colour = String(k);
        b.title = k === 0 ? "Blank (mark)" : `Colour ${k}`;
        b.style.background = hex(rgb);
        b.dataset.rgb = String(rgb);
        b.addEventListener("click", () => chooseColour(k));
        b.addEventListener("mousedown", (ev) => ev.preventDefault());
        bar.appendChild(b);
      });
    }
    [...bar.children].forEach((b, k) => b.classList.toggle("current", k === cur));
    refreshSymbols();
    refreshTime();
  }
  // The colour symbols on the swatches (the board's own glyphs) while the setting is on.
  let symbolsShown = null;
  function refreshSymbols() {
    const bar = $("#palette");
    const on = !!H.appUtils.nativeGetBoolSetting("Settings-ColorSymbols", 0);
    const key = `${on} ${bar.childElementCount} ${window.devicePixelRatio || 1}`;
    if (key === symbolsShown) return;
    symbolsShown = key;
    [...bar.children].forEach((b, k) => {
      b.textContent = "";
      const side = Math.round(SYMBOL_SIDE * (window.devicePixelRatio || 1));
      const coverage = on && k > 0 ? H.activity.nativeGetColorSymbol(k, side) : null;
      if (!coverage) return;
      const rgb = parseInt(b.dataset.rgb, 10);
      const dark = (((rgb >> 16) & 255) * 299 + ((rgb >> 8) & 255) * 587 + (rgb & 255) * 114) / 1000 < 140;
      const ink = dark ? 255 : 0;
      const c = document.createElement("canvas");
      c.width = c.height = side;
      c.className = "symbol";
      const g = c.getContext("2d"), img = g.createImageData(side, side);
      for (let i = 0; i < coverage.length; i++) {
        img.data.set([ink, ink, ink, coverage[i]], i * 4);
      }
      g.putImageData(img, 0, 0);
      b.appendChild(c);
    });
  }
  function chooseColour(k) {
    const colours = H.activity.nativeGetColors() || [];
    if (k < 0 || k >= colours.length) return;
    H.activity.nativeSetCurColor(k);
    H.poke();
    refresh();
  }
  H.on("change", () => { if (current) H.whenDrawn(refresh); });
  H.on("toast", (text) => toast(text));
  H.on("cursorTip", () => toast(CURSOR_TIP, true));

  function command(fn) {
    return () => { fn(); H.whenDrawn(refresh); };
  }
  // The core's undo and redo do nothing when there is nothing to take back.
  const undo = command(() => H.activity.nativeUndo());
  const redo = command(() => H.activity.nativeRedo());
  function wireButtons() {
    $("#back").addEventListener("click", backToCatalog);
    $("#undo").addEventListener("click", undo);
    $("#redo").addEventListener("click", redo);
    $("#check").addEventListener("click", command(() => {
      const n = H.activity.nativeGetErrorsCount();
      H.activity.nativeShowErrors();
      toast(n === 0 ? "No errors so far" : `${n} error${n === 1 ? "" : "s"}`);
    }));
    // The coach: the next logical step shown and explained (a toast from the core), nothing painted;
    // and every cell that does not belong to the picture taken back, as one undo step.
    $("#hint").addEventListener("click", command(() => H.activity.nativeShowAssistant()));
    $("#fix").addEventListener("click", command(() => H.activity.nativeFixErrors()));
    $("#restart").addEventListener("click", command(() => {
      if (confirm("Start this puzzle again? The board and the play time are cleared.")) H.activity.nativeRestart();
    }));
    $("#solution").addEventListener("click", command(() => {
      if (confirm("Show the solution? The puzzle counts as finished.")) { solutionShown = true; H.activity.nativeSolve(); }
    }));
    $("#freeze").addEventListener("click", command(() => H.activity.nativeSetPanesFreeze(H.activity.nativeGetPanesFreeze() ? 0 : 1)));
    $("#rulers").addEventListener("click", command(() => H.activity.nativeSetRulersState((H.activity.nativeGetRulersState() + 1) % 3)));
    $("#zoom-out").addEventListener("click", () => zoomAtCursor(1 / KEY_ZOOM));
    $("#zoom-in").addEventListener("click", () => zoomAtCursor(KEY_ZOOM));
    $("#fit").addEventListener("click", zoomToFit);
    // A click on a bar's button leaves the keys with the board (Space and Enter must not press it again).
    for (const b of document.querySelectorAll(".bar button")) b.addEventListener("mousedown", (ev) => ev.preventDefault());
    $("#settings").addEventListener("click", openSettings);
    $("#settings-close").addEventListener("click", closeSettings);
  }
  function openSettings() {
    const box = $("#settings-list");
    box.textContent = "";
    for (const [key, label, def] of SETTINGS) {
      const row = document.createElement("label");
      const input = document.createElement("input");
      input.type = "checkbox";
      input.dataset.key = key;
      input.checked = !!H.appUtils.nativeGetBoolSetting(key, def ? 1 : 0);
      row.append(input, document.createTextNode(" " + label));
      box.appendChild(row);
    }
    $("#settings-dialog").hidden = false;
  }
  function closeSettings() {
    let written = true;
    for (const input of $("#settings-list").querySelectorAll("input")) {
      written = !!H.appUtils.nativeSetBoolSetting(input.dataset.key, input.checked ? 1 : 0) && written;
    }
    H.activity.nativeSettingsChanged();
    $("#settings-dialog").hidden = true;
    if (!written) toast("Settings could not be saved; they apply until you leave");
    H.syncToDisk();
    H.poke();
    refresh();
    $("#board").focus();
  }

  // --- input: touches as a phone gives them; the mouse and keys as the desktop window ---------
  // Touches go to the core as touches: one finger paints, two pan and pinch. The left button is
  // one finger; the right button held paints blanks along a line (the core's stroke entries); the
  // middle button, or the left one while Space is held, is a two-finger pan; the wheel zooms about
  // the pointer (the core's zoom entry). Neither the wheel nor the right button makes a touch, so
  // neither can paint by surprise.
  const FINGER = 0, PINCH_A = 1, PINCH_B = 2, TWO_FINGER_HALF = 60, WHEEL_FACTOR = 1.15, KEY_ZOOM = 1.25;
  const BLANK_TOOL = 0, CURRENT_TOOL = -1;
  const canvas = () => $("#board");
  function framePoint(clientX, clientY) {
    const r = canvas().getBoundingClientRect();
    return { x: ((clientX - r.left) * canvas().width) / r.width, y: ((clientY - r.top) * canvas().height) / r.height };
  }
  function send(kind, id, p) {
    const R = H.renderer;
    if (kind === "b") R.nativeTouchesBegin(id, p.x, p.y);
    else if (kind === "m") R.nativeTouchesMove(id, p.x, p.y);
    else if (kind === "e") R.nativeTouchesEnd(id, p.x, p.y);
    else R.nativeTouchesCancel(id, p.x, p.y);
    H.noteInput();
    H.poke();
  }
  // A mouse or key command on the core, then a frame.
  function act(fn) {
    H.noteInput();
    const answer = fn(H.activity);
    H.poke();
    return answer;
  }
  const touchIds = new Map();  // the browser's touch identifiers -> the core's (small, reused)
  function touchId(identifier, create) {
    if (touchIds.has(identifier)) return touchIds.get(identifier);
    if (!create) return -1;
    let id = 0;
    const used = new Set(touchIds.values());
    while (used.has(id)) id++;
    touchIds.set(identifier, id);
    return id;
  }
  function onTouch(ev) {
    ev.preventDefault();  // no synthetic mouse events, no page zoom or scroll
    if (!current) return;
    const kind = { touchstart: "b", touchmove: "m", touchend: "e", touchcancel: "c" }[ev.type];
    for (const t of ev.changedTouches) {
      const id = touchId(t.identifier, kind === "b");
      if (id < 0) continue;
      send(kind, id, framePoint(t.clientX, t.clientY));
      if (kind === "e" || kind === "c") touchIds.delete(t.identifier);
    }
    if (kind !== "m") refreshSoon();
  }
  let refreshTimer = 0;
  function refreshSoon() {  // the bars follow the board after the core has handled the gesture
    clearTimeout(refreshTimer);
    refreshTimer = setTimeout(() => H.whenDrawn(refresh), 30);
  }

  let fingerDown = false, panDown = false, strokeDown = false, pan = null;
  let spaceHeld = false, spacePanned = false;  // Space is down; it moved the board (then it is no tap)
  const busy = () => fingerDown || panDown || strokeDown;
  function two(kind, centre) {
    const half = TWO_FINGER_HALF / (window.devicePixelRatio || 1);
    send(kind, PINCH_A, framePoint(centre.x - half, centre.y));
    send(kind, PINCH_B, framePoint(centre.x + half, centre.y));
  }
  function hover(on, ev) {
    // No frame asked for: the frame loop asks the core whether the band moved.
    if (!current) return;
    const p = on ? framePoint(ev.clientX, ev.clientY) : { x: 0, y: 0 };
    H.activity.nativeSetHover(on ? 1 : 0, p.x, p.y);
  }
  function onMouseDown(ev) {
    ev.preventDefault();
    if (!current) return;
    canvas().focus();
    if (busy()) return;
    const p = framePoint(ev.clientX, ev.clientY);
    if (ev.button === 0 && !spaceHeld) {
      fingerDown = true;
      hover(false);
      send("b", FINGER, p);
    } else if (ev.button === 2) {
      strokeDown = true;
      act((a) => a.nativeStrokeBegin(p.x, p.y, BLANK_TOOL));
    } else if (ev.button === 0 || ev.button === 1) {
      panDown = true;
      if (ev.button === 0) spacePanned = true;
      pan = { x: ev.clientX, y: ev.clientY };
      two("b", pan);
    }
  }
  function onMouseMove(ev) {
    if (fingerDown) send("m", FINGER, framePoint(ev.clientX, ev.clientY));
    else if (strokeDown) {
      const p = framePoint(ev.clientX, ev.clientY);
      act((a) => a.nativeStrokeMove(p.x, p.y));
    } else if (panDown) {  // both fingers move by the same step: a translation
      pan = { x: ev.clientX, y: ev.clientY };
      two("m", pan);
    } else if (ev.target === canvas()) hover(true, ev);
  }
  function onMouseUp(ev) {
    if (fingerDown && ev.button === 0) {
      fingerDown = false;
      send("e", FINGER, framePoint(ev.clientX, ev.clientY));
    } else if (strokeDown && ev.button === 2) {
      strokeDown = false;
      act((a) => a.nativeStrokeEnd());
    } else if (panDown && ev.button !== 2) {
      panDown = false;
      two("e", pan);
    } else return;
    refreshSoon();
  }
  function onWheel(ev) {
    ev.preventDefault();
    if (!current || fingerDown || strokeDown) return;
    const notches = ev.deltaMode === 0 ? ev.deltaY / 100 : ev.deltaMode === 1 ? ev.deltaY / 3 : ev.deltaY;
    if (!notches || !Number.isFinite(notches)) return;
    // Away from the player (a negative delta) zooms in.
    const factor = Math.pow(WHEEL_FACTOR, -Math.max(-10, Math.min(10, notches)));
    const p = framePoint(ev.clientX, ev.clientY);
    act((a) => a.nativeZoomAt(factor, p.x, p.y));
  }
  function cancelInput() {
    if (fingerDown) send("c", FINGER, { x: 0, y: 0 });
    if (panDown) two("c", pan);
    if (strokeDown) H.activity.nativeStrokeEnd();
    for (const id of touchIds.values()) send("c", id, { x: 0, y: 0 });
    touchIds.clear();
    if (current) hover(false);
    fingerDown = panDown = strokeDown = spaceHeld = false;
  }
  // A tap at the cursor: with the chosen colour (or the blank tool, when chosen), or the blank.
  function tapAtCursor(tool) {
    if (!H.activity.nativeIsSolved()) { act((a) => a.nativeTapCursor(tool)); refreshSoon(); }
  }
  const zoomAtCursor = (factor) => act((a) => a.nativeZoomAtCursor(factor));
  const zoomToFit = () => act((a) => a.nativeZoomToFit());
  const ARROWS = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
  // Space and Enter on a button reached by Tab press that button, not the board.
  const onButton = (ev) => (ev.key === " " || ev.key === "Enter") && document.activeElement?.tagName === "BUTTON";
  function onKey(ev) {
    if (!current || !$("#settings-dialog").hidden || onButton(ev)) return;
    const ctrl = ev.ctrlKey || ev.metaKey || ev.altKey, k = ev.key.toLowerCase();
    // Keys belong to the board: Space and Enter press no button of the bars.
    if (ev.key === " " || ev.key === "Enter" || ARROWS[ev.key]) ev.preventDefault();
    if (ev.repeat && (ev.key === " " || ev.key === "Escape")) return;
    if (ctrl && k === "z" && !ev.shiftKey) undo();
    else if (ctrl && (k === "y" || (k === "z" && ev.shiftKey))) redo();
    else if (ctrl) return;
    else if (ev.key === "Escape") backToCatalog();
    else if (k === "f") $("#freeze").click();
    else if (ARROWS[ev.key]) {
      const [dr, dc] = ARROWS[ev.key], n = ev.shiftKey ? 5 : 1;
      act((a) => a.nativeMoveCursor(dr * n, dc * n));
    } else if (ev.key === " ") {
      if (!spaceHeld) spacePanned = false;
      spaceHeld = true;
    } else if (ev.key === "Enter") tapAtCursor(CURRENT_TOOL);
    else if (k === "x" || ev.key === "Backspace" || ev.key === "Delete") tapAtCursor(BLANK_TOOL);
    else if (ev.key === "+" || ev.key === "=") zoomAtCursor(KEY_ZOOM);
    else if (ev.key === "-") zoomAtCursor(1 / KEY_ZOOM);
    else if (ev.key === "0") zoomToFit();
    else if (/^[1-9]$/.test(ev.key)) chooseColour(parseInt(ev.key, 10));
    else return;
    ev.preventDefault();
  }
  function onKeyUp(ev) {
    if (ev.key !== " " || !spaceHeld) return;
    spaceHeld = false;
    if (onButton(ev)) return;
    ev.preventDefault();
    if (current && !spacePanned && $("#settings-dialog").hidden) tapAtCursor(CURRENT_TOOL);
  }
  function wireInput() {
    const c = canvas();
    for (const t of ["touchstart", "touchmove", "touchend", "touchcancel"]) c.addEventListener(t, onTouch, { passive: false });
    c.addEventListener("mousedown", onMouseDown);
    window.addEventListener("mousemove", onMouseMove);
    window.addEventListener("mouseup", onMouseUp);
    c.addEventListener("wheel", onWheel, { passive: false });
    c.addEventListener("mouseleave", () => { if (!busy()) hover(false); });
    c.addEventListener("contextmenu", (ev) => ev.preventDefault());
    window.addEventListener("keydown", onKey);
    window.addEventListener("keyup", onKeyUp);
    window.addEventListener("blur", () => { spaceHeld = false; });
  }

  // The page hidden or closed: the core goes to the background and its files
  // reach IndexedDB; shown again, the core comes back.
  function wireLifecycle() {
    document.addEventListener("visibilitychange", () => {
      if (!current) return;
      if (document.visibilityState === "hidden") { cancelInput(); H.background(); }
      else { H.open(current); refresh(); }
    });
    window.addEventListener("pagehide", () => { if (current) H.background(); });
  }

  // --- start -----------------------------------------------------------------------------------
  window.addEventListener("DOMContentLoaded", () => {
    wireButtons();
    $("#import-file").addEventListener("change", importChosen);
    wireInput();
    wireLifecycle();
    H.start(canvas()).then(() => {
      document.body.classList.add("ready");
      // ?open=ID opens a puzzle straight away; else a reload goes back to the open one.
      const last = new URLSearchParams(location.search).get("open") || sessionStorage.getItem("mosaro.open");
      // Only that puzzle's file is read then; the catalogue is read on the way back to it.
      const caf = last && /^[A-Za-z0-9_-]{1,100}$/.test(last) ? H.dataDir(last) + "/caf.xml" : null;
      const p = caf && H.FS.analyzePath(caf).exists ? readPuzzle(caf) : null;
      if (p && p.id === last) openPuzzle(p.id, p.name || p.id);
      else showCatalog();
    }, (err) => {
      $("#status").textContent = String(err.message || err);
      throw err;
    });
  });
  // A reload goes on where the player was: the open puzzle is named for this tab.
  window.addEventListener("pagehide", () => {
    if (current) sessionStorage.setItem("mosaro.open", current);
    else sessionStorage.removeItem("mosaro.open");
  });

  window.MosaroApp = { openPuzzle, backToCatalog, listPuzzles, refresh, chooseColour, get current() { return current; } };
})();
