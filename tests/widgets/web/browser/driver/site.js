// The page as the tests serve it on 127.0.0.1: the widget set's own page files, with the probe
// program in the game's place, and the trace that the page sends back, line by line.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {'.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript',
                '.wasm': 'application/wasm'};

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through CTest`);
  return value;
}

class Site {
  static async start() {
    const pageDir = required('TANK_PAGE_DIR');
    const probeDir = required('TANK_PROBE_DIR');
    const files = {
      '/index.html': path.join(pageDir, 'index.html'),
      '/page.css': path.join(pageDir, 'page.css'),
      '/start.js': path.join(pageDir, 'start.js'),
      '/tank.js': path.join(probeDir, 'probe.js'),
      '/probe.wasm': path.join(probeDir, 'probe.wasm'),
    };
    const site = new Site();
    site.server = http.createServer((request, response) => {
      const where = new URL(request.url, 'http://127.0.0.1').pathname;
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
      const file = files[where];
      if (request.method !== 'GET' || !file) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'content-type': kTypes[path.extname(file)],
                               'cache-control': 'no-store'});
      response.end(fs.readFileSync(file));
    });
    // The trace's bodies in the order they came, how many requests were open at once, and how
    // long the server takes to answer one.
    site.trace = [];
    site.traceInFlight = {now: 0, most: 0};
    site.traceAnswerDelay = 0;
    await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
    return site;
  }

  url(query = '') {
    return `http://127.0.0.1:${this.server.address().port}/index.html${query}`;
  }

  close() {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }
}

module.exports = {Site};
