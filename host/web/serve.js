// A small static server for the built page (build-web/): 127.0.0.1 only,
// files of the one folder, nothing else.
//   node host/web/serve.js DIR [PORT]   (PORT 0 picks a free one; the URL is printed)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
                ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png" };

function serve(dir, port) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let url;
    try { url = decodeURIComponent(new URL(req.url, "http://x").pathname); } catch (e) { url = "/"; }
    if (url.endsWith("/")) url += "index.html";
    const file = path.resolve(root, "." + url);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2] || "build-web";
  serve(dir, parseInt(process.argv[3] || "8000", 10)).then((s) => {
    console.log(`Mosaro in the browser: http://127.0.0.1:${s.address().port}/  (Ctrl+C stops)`);
  });
}
