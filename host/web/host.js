// The browser host of the core: the host methods the core calls (looked up by
// class path, name and signature, as a Java host's static methods are), the
// core's exports wrapped as the host classes' native methods, the frame loop,
// and the data root on IndexedDB.
"use strict";

const MosaroHost = (() => {
  const GEN_ACTIVITY = "com/vevadezuvozez/generic/GenPuzzleActivity";
  const APP_UTILS = "com/vevadezuvozez/generic/GenAppUtils";
  const BITMAP = "com/vevadezuvozez/generic/GenNativeBitmap";
  const DATA_ROOT = "/data";
  const FAMILY = "mosaro";
  const MAX_SIDE = 4096;  // largest side of a shape bitmap this host draws

  let M = null;            // the emscripten module once it runs
  const listeners = { change: [], toast: [], cursorTip: [] };
  // Figures the page keeps: frames drawn, the last frame's time, when the
  // first board frame was drawn (ms since navigation), and for each input the
  // time until the frame showing it and how many animation frames that took.
  const stats = { frames: 0, lastFrameMs: 0, firstBoardFrameAt: 0, startFrameMs: [], inputAt: 0, rafsSinceInput: 0,
                  inputLatencies: [] };
  function noteInput() {
    if (!stats.inputAt) { stats.inputAt = performance.now(); stats.rafsSinceInput = 0; }
  }

  // --- the shape bitmaps: drawn with the 2-D canvas, delivered premultiplied --------------
  const scratch = document.createElement("canvas");
  function colour(a, r, g, b) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v || 0)) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${Math.min(1, Math.max(0, a || 0))})`;
  }
  const positive = (v) => (Number.isFinite(v) && v > 0 ? v : 0);
  const finite = (v) => (Number.isFinite(v) ? v : 0);
  function drawBitmap(width, height, draw) {
    if (!(width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE)) return;  // nothing delivered
    scratch.width = width;
    scratch.height = height;
    const g = scratch.getContext("2d", { willReadFrequently: true });
    g.clearRect(0, 0, width, height);
    draw(g);
    const px = g.getImageData(0, 0, width, height).data;
    const n = px.length;
    const ptr = M._malloc(n);
    const heap = M.HEAPU8;
    for (let i = 0; i < n; i += 4) {
      const a = px[i + 3];
      heap[ptr + i] = Math.round((px[i] * a) / 255);
      heap[ptr + i + 1] = Math.round((px[i + 1] * a) / 255);
      heap[ptr + i + 2] = Math.round((px[i + 2] * a) / 255);
      heap[ptr + i + 3] = a;
    }
    M._web_GenNativeBitmap_nativeInitHostBitmap(width, height, ptr, n);
    M._free(ptr);
  }
  function circle(radius, w, h, fill, stroke, sw, gradient) {
    drawBitmap(w, h, (g) => {
      const cx = w / 2, cy = h / 2, r = positive(radius), s = positive(sw);
      if (r <= 0) return;
      if (gradient) {
        const grad = g.createRadialGradient(cx, cy, 0, cx, cy, r);
        grad.addColorStop(0, fill);
        grad.addColorStop(1, stroke);
        g.fillStyle = grad;
      } else {
        g.fillStyle = fill;
      }
      g.beginPath();
      g.arc(cx, cy, r, 0, 2 * Math.PI);
      g.fill();
      if (s > 0) {  // the stroke runs along the inside of the outline
        g.strokeStyle = stroke;
        g.lineWidth = Math.min(s, 2 * r);
        g.beginPath();
        g.arc(cx, cy, Math.max(0, r - s / 2), 0, 2 * Math.PI);
        g.stroke();
      }
    });
  }
  function roundedPath(g, x, y, w, h, rx, ry) {
    g.beginPath();
    g.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
    g.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
    g.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
    g.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, 1.5 * Math.PI);
    g.closePath();
  }
  const bitmapMethods = {
    "createCircleBitmapFillStroke(FIIFFFFFFFFF)V": (a) =>
      circle(a[0], a[1], a[2], colour(a[3], a[4], a[5], a[6]), colour(a[7], a[8], a[9], a[10]), a[11], false),
    "createCircleBitmapGradient(FIIFFFFFFFFF)V": (a) =>
      circle(a[0], a[1], a[2], colour(a[3], a[4], a[5], a[6]), colour(a[7], a[8], a[9], a[10]), a[11], true),
    "createRoundedRectBitmapFillStroke(FFIIFFFFFFFFF)V": (a) => {
      const w = a[2], h = a[3], s = positive(a[12]);
      const rx = Math.min(positive(a[0]), w / 2), ry = Math.min(positive(a[1]), h / 2);
      drawBitmap(w, h, (g) => {
        g.fillStyle = colour(a[4], a[5], a[6], a[7]);
        roundedPath(g, 0, 0, w, h, rx, ry);
        g.fill();
        if (s > 0) {
          g.strokeStyle = colour(a[8], a[9], a[10], a[11]);
          g.lineWidth = s;
          roundedPath(g, s / 2, s / 2, w - s, h - s, Math.max(0, rx - s / 2), Math.max(0, ry - s / 2));
          g.stroke();
        }
      });
    },
    "createXBitmapStroke(FIIFFFFF)V": (a) => {
      const w = a[1], h = a[2], half = positive(a[0]) / 2;
      drawBitmap(w, h, (g) => {
        g.strokeStyle = colour(a[3], a[4], a[5], a[6]);
        g.lineWidth = positive(a[7]);
        g.lineCap = "round";
        const cx = w / 2, cy = h / 2;
        g.beginPath();
        g.moveTo(cx - half, cy - half); g.lineTo(cx + half, cy + half);
        g.moveTo(cx + half, cy - half); g.lineTo(cx - half, cy + half);
        if (g.lineWidth > 0) g.stroke();
      });
    },
    "createStarBitmapFillStroke(IIFFFF)V": (a) => {
      const w = a[0], h = a[1];
      drawBitmap(w, h, (g) => {
        const cx = w / 2, cy = h / 2, outer = Math.min(w, h) / 2, inner = outer * 0.381966;
        g.beginPath();
        for (let i = 0; i < 10; ++i) {
          const angle = -Math.PI / 2 + (i * Math.PI) / 5, r = i % 2 ? inner : outer;
          g.lineTo(cx + r * Math.cos(angle), cy + r * Math.sin(angle));
        }
        g.closePath();
        g.fillStyle = colour(a[2], a[3], a[4], a[5]);
        g.fill();
      });
    },
    "createLineBitmapStroke(IIFFFFFFFFF)V": (a) => {
      drawBitmap(a[0], a[1], (g) => {
        g.strokeStyle = colour(a[7], a[8], a[9], a[10]);
        g.lineWidth = positive(a[6]);
        g.lineCap = "round";
        g.beginPath();
        g.moveTo(finite(a[2]), finite(a[3]));
        g.lineTo(finite(a[4]), finite(a[5]));
        if (g.lineWidth > 0) g.stroke();
      });
    },
  };

  // --- the host methods the core calls -------------------------------------------------------
  const isTablet = () => Math.min(screen.width, screen.height) >= 600;
  const methods = {
    [GEN_ACTIVITY]: {
      "onNativePuzzleChanged(I)V": (a) => { emit("change", a[0]); },
      "onNativeAlertCursorTip()V": () => { emit("cursorTip"); },
      "getNativeDeviceOrientation()I": () => ({ v: 0 }),  // held upright
    },
    [APP_UTILS]: {
      "getFamilyName()Ljava/lang/String;": () => ({ v: FAMILY }),
      "isDeviceTablet()Z": () => ({ v: isTablet() }),
      "getDeviceDensity()F": () => ({ v: window.devicePixelRatio || 1 }),
      "getDeviceSize()Landroid/graphics/Point;": () => {
        const d = window.devicePixelRatio || 1;
        return { x: Math.round(screen.width * d), y: Math.round(screen.height * d) };
      },
      "toastMessage(Ljava/lang/String;)V": (a) => { emit("toast", a[0] == null ? "" : String(a[0])); },
    },
    [BITMAP]: bitmapMethods,
  };

  // The bridge's one entry (engine/platform/WebHost_web.cpp): JSON text of the
  // answer, or undefined when there is no such method or it failed.
  function call(cls, name, sig, argsJson) {
    const fn = methods[cls] && methods[cls][name + sig];
    if (!fn) return undefined;
    try {
      const answer = fn(JSON.parse(argsJson));
      return JSON.stringify(answer === undefined ? {} : answer);
    } catch (e) {
      console.warn(`host method ${cls}.${name}${sig} failed: ${e}`);
      return undefined;
    }
  }

  function emit(kind, value) {
    for (const l of listeners[kind]) {
      try { l(value); } catch (e) { setTimeout(() => { throw e; }); }
    }
  }

  // --- the core's exports as the host classes' native methods ----------------------------
  let activity = null, renderer = null, appUtils = null, board = null;
  function wrap(prefix, names, types) {
    const out = {};
    for (const n of names) {
      const [ret, args] = types[n] || ["number", []];
      out[n] = M.cwrap(prefix + n, ret === "void" ? null : ret, args);
    }
    return out;
  }
  function bindExports() {
    activity = wrap("web_GenPuzzleActivity_", ["nativeSetPuzzle", "nativeUndo", "nativeRedo", "nativeHasUndo",
      "nativeHasRedo", "nativeIsSolved", "nativeIsCleared", "nativeSolve", "nativeRestart", "nativeGetErrorsCount",
      "nativeShowErrors", "nativeFixErrors", "nativeShowAssistant", "nativeSettingsChanged", "nativeGetPlayTime"], {
      nativeSetPuzzle: ["void", ["string"]], nativeUndo: ["void", []], nativeRedo: ["void", []],
      nativeSolve: ["void", []], nativeRestart: ["void", []], nativeShowErrors: ["void", []],
      nativeFixErrors: ["void", []], nativeShowAssistant: ["void", []],
      nativeSettingsChanged: ["void", []],
    });
    for (const n of ["nativeGetCurColor", "nativeSetCurColor", "nativeGetPanesFreeze", "nativeSetPanesFreeze",
                     "nativeGetRulersState", "nativeSetRulersState"]) {
      activity[n] = M.cwrap("web_MosPuzzleActivity_" + n, n.includes("Set") ? null : "number",
                            n.includes("Set") ? ["number"] : []);
    }
    // Mouse and keyboard play (none of these is a touch).
    const play = {
      nativeZoomAt: ["number", ["number", "number", "number"]], nativeZoomAtCursor: ["number", ["number"]],
      nativeZoomToFit: [null, []], nativeMoveCursor: ["number", ["number", "number"]],
      nativeTapCursor: ["number", ["number"]], nativeStrokeBegin: ["number", ["number", "number", "number"]],
      nativeStrokeMove: [null, ["number", "number"]], nativeStrokeEnd: [null, []],
      nativeSetHover: [null, ["number", "number", "number"]],
    };
    for (const [n, [ret, args]] of Object.entries(play)) activity[n] = M.cwrap("web_MosPuzzleActivity_" + n, ret, args);
    activity.nativeGetColors = () => {
      const ptr = M._malloc(4 * 64);
      const n = M._web_MosPuzzleActivity_nativeGetColors(ptr, 64);
      const out = n < 0 ? null : Array.from(M.HEAP32.subarray(ptr >> 2, (ptr >> 2) + Math.min(n, 64)));
      M._free(ptr);
      return out;
    };
    // The colour symbol of a palette colour: side x side coverage bytes, or null.
    activity.nativeGetColorSymbol = (id, side) => {
      const n = side * side, ptr = M._malloc(Math.max(1, n));
      const got = M._web_MosPuzzleActivity_nativeGetColorSymbol(id, side, ptr, n);
      const out = got === n ? M.HEAPU8.slice(ptr, ptr + n) : null;
      M._free(ptr);
      return out;
    };
    renderer = wrap("web_EngineRenderer_", ["onRendererInit", "onRendererRotate", "nativeRender",
      "nativeNeedsRedraw", "nativeOnPause", "nativeOnResume", "nativeTouchesBegin", "nativeTouchesMove",
      "nativeTouchesEnd", "nativeTouchesCancel", "nativeSetWritablePath", "nativeRendererInitSameSurface"], {
      onRendererInit: ["void", ["number", "number"]], onRendererRotate: ["void", ["number", "number"]],
      nativeRender: ["void", []], nativeOnPause: ["void", []], nativeOnResume: ["void", []],
      nativeTouchesBegin: ["void", ["number", "number", "number"]],
      nativeTouchesMove: ["void", ["number", "number", "number"]],
      nativeTouchesEnd: ["void", ["number", "number", "number"]],
      nativeTouchesCancel: ["void", ["number", "number", "number"]],
      nativeSetWritablePath: ["void", ["string"]],
      nativeRendererInitSameSurface: ["void", ["number", "number"]],
    });
    appUtils = {
      nativeGetBoolSetting: M.cwrap("web_GenAppUtils_nativeGetBoolSetting", "number", ["string", "number"]),
      nativeSetBoolSetting: M.cwrap("web_GenAppUtils_nativeSetBoolSetting", "number", ["string", "number"]),
    };
    board = {
      centerOf(row, col) {
        const ptr = M._malloc(8);
        const ok = M._web_Board_centerOf(row, col, ptr);
        const p = ok ? { x: M.HEAPF32[ptr >> 2], y: M.HEAPF32[(ptr >> 2) + 1] } : null;
        M._free(ptr);
        return p;
      },
      cellValue: (row, col) => M._web_Board_cellValue(row, col),
      rows: () => M._web_Board_rows(),
      cols: () => M._web_Board_cols(),
    };
  }

  // --- the data root: IndexedDB, synced after every background ------------------------------
  let syncing = null, syncAgain = false;
  function syncToDisk() {
    if (syncing) { syncAgain = true; return syncing; }
    syncing = new Promise((resolve) => {
      M.FS.syncfs(false, (err) => {
        if (err) console.warn("saving to IndexedDB failed: " + err);
        resolve();
      });
    }).then(() => {
      syncing = null;
      if (syncAgain) { syncAgain = false; return syncToDisk(); }
      return undefined;
    });
    return syncing;
  }

  // Every file of the data root put to IndexedDB in one transaction, issued
  // before this returns: a page that is being unloaded (pagehide of a reload
  // or a closed tab) runs no more callbacks, so the two-step sync above may
  // never reach its writes there, so the writes are issued and committed here.
  function flushNow() {
    const db = M && M.IDBFS.dbs[DATA_ROOT];
    if (!db) return;
    const mount = M.FS.lookupPath(DATA_ROOT).node.mount;
    M.IDBFS.getLocalSet(mount, (err, local) => {
      if (err) return;
      const tx = db.transaction([M.IDBFS.DB_STORE_NAME], "readwrite");
      const store = tx.objectStore(M.IDBFS.DB_STORE_NAME);
      for (const path of Object.keys(local.entries)) {
        M.IDBFS.loadLocalEntry(path, (e, entry) => { if (!e) M.IDBFS.storeRemoteEntry(store, path, entry, () => {}); });
      }
      tx.commit();  // at once: an unloading page would abort a transaction still open
    });
  }

  // The data directory the core uses for a puzzle id.
  function dataDir(id) {
    const set = id.length < 2 ? id : id.slice(0, id.length - 2);
    return `${DATA_ROOT}/${FAMILY}/puzzles/${set}/${id}`;
  }
  function mkdirs(path) {
    let at = "";
    for (const part of path.split("/").filter(Boolean)) {
      at += "/" + part;
      if (!M.FS.analyzePath(at).exists) M.FS.mkdir(at);
    }
  }
  function puzzleIdOf(xml) {
    const doc = new DOMParser().parseFromString(xml, "application/xml");
    const code = doc.querySelector("puzzle > header > code");
    const serial = doc.querySelector("puzzle > header > serialNumber");
    if (!code || !serial) return null;
    const id = (code.getAttribute("family") || "") + (code.getAttribute("variant") || "") + serial.textContent.trim();
    return /^[A-Za-z0-9_-]{1,100}$/.test(id) ? id : null;
  }
  // Copies a puzzle file into the data directory of its id unless one is there
  // (a player's puzzle is never replaced). The id, or null when not installed.
  function installPuzzle(xml) {
    const id = puzzleIdOf(xml);
    if (!id) return null;
    const dir = dataDir(id);
    if (M.FS.analyzePath(dir + "/caf.xml").exists) return null;
    mkdirs(dir);
    M.FS.writeFile(dir + "/caf.xml", xml);
    return id;
  }

  // A player's puzzle file through the import library (host/web/Import_web.cpp):
  // the verdict lines; fair puzzles are installed and reach IndexedDB.
  function importFile(name, bytes) {
    const ptr = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, ptr);
    const out = M.ccall("web_Import_file", "number", ["string", "number", "number"], [name, ptr, bytes.length]);
    M._free(ptr);
    const text = out ? M.UTF8ToString(out) : "";
    if (out) M._free(out);
    return syncToDisk().then(() => text.split("\n").filter(Boolean));
  }

  // --- the surface and the frame loop -------------------------------------------------------
  let canvas = null, running = false, started = false, poked = false, rafId = 0, contextLost = false;
  function surfaceSize() {
    const d = window.devicePixelRatio || 1;
    const r = canvas.getBoundingClientRect();
    return { w: Math.max(1, Math.round(r.width * d)), h: Math.max(1, Math.round(r.height * d)) };
  }
  function frame() {
    rafId = 0;
    if (!running) return;
    if (stats.inputAt) stats.rafsSinceInput++;
    const size = surfaceSize();
    if (size.w !== canvas.width || size.h !== canvas.height) {
      canvas.width = size.w;
      canvas.height = size.h;
      renderer.onRendererRotate(size.w, size.h);
      poked = true;
    }
    // Drawn only when the core says the frame could differ (or after input):
    // otherwise the canvas keeps showing the last frame.
    if (!contextLost && (poked || renderer.nativeNeedsRedraw())) {
      poked = false;
      const t0 = performance.now();
      renderer.nativeRender();
      stats.lastFrameMs = performance.now() - t0;
      stats.frames++;
      if (!stats.firstBoardFrameAt) stats.startFrameMs.push(Math.round(stats.lastFrameMs));
      // The first frame with the board layer on screen (its grid is laid out).
      if (!stats.firstBoardFrameAt && board.centerOf(0, 0)) stats.firstBoardFrameAt = performance.now();
      if (stats.inputAt) {
        stats.inputLatencies.push({ ms: performance.now() - stats.inputAt, rafs: stats.rafsSinceInput });
        if (stats.inputLatencies.length > 100) stats.inputLatencies.shift();
        stats.inputAt = 0;
      }
      const after = afterFrame.splice(0);
      for (const fn of after) fn();
    }
    rafId = requestAnimationFrame(frame);
  }
  // Runs `fn` once the next frame is drawn (the core acts on posted commands
  // such as undo during its frame).
  const afterFrame = [];
  function whenDrawn(fn) {
    afterFrame.push(fn);
    poke();
  }
  function poke() {
    poked = true;
    if (running && !rafId) rafId = requestAnimationFrame(frame);
  }

  let paused = true;
  // Opens a puzzle on the canvas: the renderer starts (or starts again) on it.
  function open(id) {
    stats.openAt = stats.openAt || performance.now();
    if (paused) { renderer.nativeOnResume(); paused = false; }
    activity.nativeSetPuzzle(id);
    const size = surfaceSize();
    canvas.width = size.w;
    canvas.height = size.h;
    if (!started) {
      renderer.onRendererInit(size.w, size.h);
      stats.rendererInitMs = performance.now() - stats.openAt;
      started = true;
    } else {
      renderer.nativeRendererInitSameSurface(size.w, size.h);
    }
    running = true;
    poke();
  }
  // The core goes to the background: save, history and view state are
  // written, then the files reach IndexedDB.
  function background() {
    if (!paused && started) {
      renderer.nativeOnPause();
      paused = true;
    }
    flushNow();
    return syncToDisk();
  }
  function leave() {
    running = false;
    if (rafId) cancelAnimationFrame(rafId);
    rafId = 0;
    return background();
  }

  // --- start ---------------------------------------------------------------------------------
  // The browser may take the GL context away (a GPU reset, too many
  // contexts): nothing is drawn until it is back, then the core's surface is
  // made again, which rebuilds every GL object and texture.
  function watchContext() {
    canvas.addEventListener("webglcontextlost", (e) => {
      e.preventDefault();  // asks for the context back
      contextLost = true;
    });
    canvas.addEventListener("webglcontextrestored", () => {
      contextLost = false;
      if (!started) return;
      const size = surfaceSize();
      renderer.onRendererInit(size.w, size.h);
      poke();
    });
  }

  function start(canvasElement) {
    canvas = canvasElement;
    watchContext();
    return new Promise((resolve, reject) => {
      window.Module = {
        canvas,
        mosaroHost: { call },
        locateFile: (path) => path,
        print: (t) => console.log(t),
        printErr: (t) => console.log(t),  // the core's log; an error line is the core's, not the page's
        onAbort: (what) => reject(new Error("the core stopped: " + what)),
        preRun: [() => {
          window.Module.FS.mkdir(DATA_ROOT);
          window.Module.FS.mount(window.Module.IDBFS, {}, DATA_ROOT);
          window.Module.addRunDependency("idbfs");
          window.Module.FS.syncfs(true, (err) => {
            if (err) console.warn("reading IndexedDB failed: " + err);
            window.Module.removeRunDependency("idbfs");
          });
        }],
        onRuntimeInitialized: () => {
          stats.runtimeReadyAt = performance.now();
          M = window.Module;
          bindExports();
          M._web_onLoad();
          renderer.nativeSetWritablePath(DATA_ROOT);
          // The bundled puzzles: the samples and the catalogue.
          let installed = 0;
          for (const dir of ["/bundle", "/bundle/catalogue"]) {
            if (!M.FS.analyzePath(dir).exists) continue;
            for (const name of M.FS.readdir(dir)) {
              if (name.endsWith(".xml") && installPuzzle(M.FS.readFile(`${dir}/${name}`, { encoding: "utf8" }))) installed++;
            }
          }
          const ready = installed ? syncToDisk() : Promise.resolve();
          ready.then(resolve);
        },
      };
      const script = document.createElement("script");
      script.src = "mosaro.js";
      script.onerror = () => reject(new Error("mosaro.js did not load"));
      document.body.appendChild(script);
    });
  }

  return {
    start, open, leave, background, poke, whenDrawn, noteInput, importFile, dataDir, installPuzzle, syncToDisk, stats,
    on: (kind, fn) => listeners[kind].push(fn),
    get FS() { return M.FS; },
    get activity() { return activity; },
    get renderer() { return renderer; },
    get appUtils() { return appUtils; },
    get board() { return board; },
    get family() { return FAMILY; },
    get dataRoot() { return DATA_ROOT; },
    get resumed() { return !paused; },
  };
})();
