// A static server for the built page, on 127.0.0.1 only, gzip as browsers ask for it.
// node web/serve.js FOLDER [PORT]   (PORT 0: any free port). The browser test uses start().
// Files whose names carry their content's hash (tumblegrot.0123456789ab.wasm) never change:
// they are kept a year without asking again. Everything else (the page, the service
// worker) is asked for every time and answered "304 Not Modified" while its ETag holds.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// One file as served: its bytes, gzipped once, and its ETag; read again when it changes.
function loader() {
  const kept = new Map();
  return (file) => {
    const stat = fs.statSync(file);
    const had = kept.get(file);
    if (had && had.mtimeMs === stat.mtimeMs && had.size === stat.size) return had;
    const body = fs.readFileSync(file);
    const entry = {
      mtimeMs: stat.mtimeMs, size: stat.size, body,
      gzip: zlib.gzipSync(body, { level: 9 }),
      etag: `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 20)}"`,
    };
    kept.set(file, entry);
    return entry;
  };
}

// record: the server's served lists what went out, request by request ({ path, status,
// bytes }, headers included), so a test can add up what a load cost the network.
function start(root, port, { record: recording = false } = {}) {
  const base = path.resolve(root);
  const load = loader();
  const served = [];
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    const record = { path: name, status: 0, bytes: 0 };
    const before = req.socket.bytesWritten;
    res.on('finish', () => {
      record.bytes = req.socket.bytesWritten - before;
      if (recording) served.push(record);
    });
    // Nothing outside the folder, whatever the address says.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead((record.status = 403)).end();
      return;
    }
    let entry;
    try {
      entry = load(file);
    } catch (e) {
      res.writeHead((record.status = 404), { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: entry.etag,
      Vary: 'Accept-Encoding',
    };
    const tags = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (tags.includes(entry.etag)) {
      res.writeHead((record.status = 304), headers).end();
      return;
    }
    let body = entry.body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      headers['Content-Encoding'] = 'gzip';
      body = entry.gzip;
    }
    headers['Content-Length'] = body.length;
    res.writeHead((record.status = 200), headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  server.served = served;
  // Stops listening and cuts every open connection: the network is gone for the page.
  server.cut = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const s of sockets) s.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { start };

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node web/serve.js FOLDER [PORT]   (FOLDER holds index.html)');
    process.exit(2);
  }
  start(root, port).then(
    (server) => console.log(`Tumblegrot is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`),
    (err) => {
      console.error(`cannot serve on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    });
}
