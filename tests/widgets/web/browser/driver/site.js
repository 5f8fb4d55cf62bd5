// The page as the tests serve it on 127.0.0.1: the widget set's own page files, with the probe
// program in the game's place, or a built site's folder as a plain static server serves it; and
// the trace that the page sends back, line by line.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

// Another site's page with the game in a frame, and room to scroll around it.
const kFramed = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Around the game</title></head>
<body style="margin:0">
<p style="height:40px;margin:0">A site around the game</p>
<iframe id="game" src="index.html" style="width:600px;height:400px;border:0;display:block"></iframe>
<div style="height:4000px"></div>
</body></html>
`;

const kTypes = {'.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/vnd.microsoft.icon',
                '.webmanifest': 'application/manifest+json'};

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through CTest`);
  return value;
}

function probeFiles() {
  const pageDir = required('TANK_PAGE_DIR');
  const probeDir = required('TANK_PROBE_DIR');
  return {
    '/index.html': path.join(pageDir, 'index.html'),
    '/page.css': path.join(pageDir, 'page.css'),
    '/start.js': path.join(pageDir, 'start.js'),
    '/tank.js': path.join(probeDir, 'probe.js'),
    '/tank.wasm': path.join(probeDir, 'probe.wasm'),
  };
}

class Site {
  // With `folder`, the files of that folder (which a test may change, or point elsewhere,
  // between visits) are served as a static web host serves them: with their time of change, and
  // "not modified" to a browser that has them; without it, the probe's page, never cached.
  // `types`: the content types a host gives some file names' endings instead, as {'.wasm': ...}.
  static async start({folder, host = '127.0.0.1', types = {}} = {}) {
    const files = folder ? null : probeFiles();
    const typesHere = {...kTypes, ...types};
    const typeOf = (file) => typesHere[path.extname(file)];
    const site = new Site();
    site.folder = folder;
    site.host = host;
    site.server = http.createServer((request, response) => {
      const address = new URL(request.url, 'http://127.0.0.1');
      const where = address.pathname;
      if (where.startsWith('/.driver/')) {
        site.answerDriver(request, response, where);
        return;
      }
      // A host gone: the connection cut before any answer.
      if (site.refusing) {
        request.socket.destroy();
        return;
      }
      site.requests.push({method: request.method, path: where, query: address.search,
                          headers: request.headers});
      if (request.method === 'POST' && where === '/trace') {
        const body = [];
        site.traceInFlight.now += 1;
        site.traceInFlight.most = Math.max(site.traceInFlight.most, site.traceInFlight.now);
        request.on('data', (chunk) => body.push(chunk));
        request.on('end', () => {
          site.trace.push(Buffer.concat(body).toString('utf8'));
          setTimeout(() => {
            site.traceInFlight.now -= 1;
            response.end();
          }, site.traceAnswerDelay);
        });
        return;
      }
      if (request.method === 'GET' && where === '/framed.html') {
        response.writeHead(200, {'content-type': 'text/html', 'cache-control': 'no-store'});
        response.end(kFramed);
        return;
      }
      const file = files ? files[where] : site.fileOf(where);
      if (request.method !== 'GET' || !file || !fs.existsSync(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      if (files) {
        response.writeHead(200, {'content-type': typeOf(file), 'cache-control': 'no-store'});
        response.end(site.withInitScripts(file));
        return;
      }
      // As Python's http.server answers (the host that the README names).
      const changed = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && since >= changed.getTime()) {
        response.writeHead(304);
        response.end();
        return;
      }
      response.writeHead(200, {'content-type': typeOf(file) || 'application/octet-stream',
                               'last-modified': changed.toUTCString()});
      response.end(site.withInitScripts(file));
    });
    // Every request as it came; the trace's bodies in the order they came, how many requests were
    // open at once, and how long the server takes to answer one.
    site.requests = [];
    site.trace = [];
    site.traceInFlight = {now: 0, most: 0};
    site.traceAnswerDelay = 0;
    // The scripts that an engine without a script of its own before a document's (WebKit's
    // WebDriver) has the site serve in its pages before theirs, and who hears what they report
    // escaped; with `refusing` every other request is cut as a host that has gone cuts it.
    site.initScripts = [];
    site.escapedListeners = new Set();
    site.refusing = false;
    await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
    // Kept for after the close, to show a page that outlives its host.
    site.port = site.server.address().port;
    return site;
  }

  // A file as served: a page with the driver's scripts before its own, when there are any.
  withInitScripts(file) {
    const body = fs.readFileSync(file);
    if (path.extname(file) !== '.html' || this.initScripts.length === 0) return body;
    const tags = this.initScripts.map((_, i) => `<script src="/.driver/init-${i}.js"></script>`);
    return body.toString('utf8').replace('</head>', `${tags.join('')}</head>`);
  }

  answerDriver(request, response, where) {
    const script = where.match(/^\/\.driver\/init-(\d+)\.js$/);
    if (request.method === 'GET' && script && this.initScripts[script[1]] !== undefined) {
      response.writeHead(200, {'content-type': 'text/javascript', 'cache-control': 'no-store'});
      response.end(this.initScripts[script[1]]);
      return;
    }
    if (request.method === 'POST' && where === '/.driver/escaped') {
      const body = [];
      request.on('data', (chunk) => body.push(chunk));
      request.on('end', () => {
        const text = Buffer.concat(body).toString('utf8');
        for (const listener of this.escapedListeners) listener(text);
        response.end();
      });
      return;
    }
    response.writeHead(404);
    response.end();
  }

  // A file of the served folder, never one outside it.
  fileOf(where) {
    const name = where === '/' ? 'index.html' : decodeURIComponent(where.slice(1));
    if (!/^[A-Za-z0-9_.-]+$/.test(name) || name.startsWith('.')) return null;
    return path.join(this.folder, name);
  }

  get origin() {
    return `http://${this.host}:${this.port}`;
  }

  url(query = '', file = 'index.html') {
    return `${this.origin}/${file}${query}`;
  }

  // The trace's lines so far.
  traceLines() {
    return this.trace.join('').split('\n').slice(0, -1);
  }

  close() {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }
}

module.exports = {Site};
