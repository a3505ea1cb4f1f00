// A small client of the DevTools protocol for Debian's Chromium: starts a
// headless browser with a fresh profile, opens a page target and sends
// commands on its session. No browser is downloaded; nothing but the system's
// /usr/bin/chromium is run. (Node's WebSocket: node --experimental-websocket.)
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const CHROMIUM = process.env.MOSARO_CHROMIUM || "/usr/bin/chromium";

async function launch() {
  if (!fs.existsSync(CHROMIUM)) throw new Error(`${CHROMIUM} not found: run 'make deps-web'`);
  if (typeof WebSocket !== "function") throw new Error("no WebSocket in this node: run it with --experimental-websocket");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mosaro-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    `--user-data-dir=${profile}`, "--remote-debugging-port=0", "about:blank"];
  if (process.geteuid && process.geteuid() === 0) args.unshift("--no-sandbox");  // only as root
  const proc = spawn(CHROMIUM, args, { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  const wsUrl = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("chromium did not start:\n" + log)), 30000);
    proc.stderr.on("data", (d) => {
      log += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on("exit", (code) => { clearTimeout(timer); reject(new Error(`chromium exited (${code}):\n${log}`)); });
  }).catch((e) => { proc.kill("SIGKILL"); throw e; });
  const ws = new WebSocket(wsUrl);
  try {
    await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = () => reject(new Error("no DevTools socket")); });
  } catch (e) {
    proc.kill("SIGKILL");
    throw e;
  }
  let nextId = 1;
  const pending = new Map(), handlers = [];
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, reject, method } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
      else resolve(msg.result);
    } else if (msg.method) {
      for (const h of handlers) h(msg);
    }
  };
  function send(method, params = {}, sessionId) {
    const id = nextId++;
    ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
  }
  const browser = {
    send,
    onEvent: (h) => handlers.push(h),
    async newPage() {
      const { targetId } = await send("Target.createTarget", { url: "about:blank" });
      const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
      const page = {
        send: (method, params) => send(method, params, sessionId),
        on(method, fn) { handlers.push((msg) => { if (msg.sessionId === sessionId && msg.method === method) fn(msg.params); }); },
        async eval(expression) {
          const r = await page.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
          if (r.exceptionDetails) throw new Error(`in page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
          return r.result.value;
        },
        async waitFor(expression, timeoutMs = 20000) {
          const until = Date.now() + timeoutMs;
          for (;;) {
            let v, error = null;
            try { v = await page.eval(expression); } catch (e) { error = e; }  // e.g. the page is still loading
            if (v) return v;
            if (Date.now() > until) throw new Error(`timed out waiting for ${expression}${error ? ": " + error.message : ""}`);
            await sleep(50);
          }
        },
      };
      return page;
    },
    async close() {
      try { await send("Browser.close"); } catch (e) { /* already gone */ }
      await new Promise((r) => { if (proc.exitCode !== null) r(); else { proc.on("exit", r); setTimeout(() => { proc.kill("SIGKILL"); r(); }, 5000); } });
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  return browser;
}

// A page at the given device metrics (touch when mobile), loaded and ready,
// with every error it shows collected in page.errors.
async function openPage(browser, url, metrics) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("Runtime.exceptionThrown", (e) =>
    page.errors.push("exception: " + (e.exceptionDetails.exception?.description || e.exceptionDetails.text)));
  page.on("Runtime.consoleAPICalled", (e) => {
    if (e.type === "error" || e.type === "assert") page.errors.push("console.error: " + e.args.map((a) => a.value ?? a.description).join(" "));
  });
  page.on("Log.entryAdded", (e) => { if (e.entry.level === "error") page.errors.push(`log: ${e.entry.text} ${e.entry.url || ""}`); });
  await page.send("Runtime.enable");
  await page.send("Log.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", metrics);
  if (metrics.mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.navigate", { url });
  await page.waitFor("document.body.classList.contains('ready')", 30000);
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { launch, openPage, sleep };
