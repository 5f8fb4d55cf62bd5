// The game's page in a tab of its own, as a player's browser shows it: the built site, real input
// through the browser, what the page shows and what it logged.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {ProbePage, pause} = require('../../widgets/web/browser/driver/probe_page');

const kInPage = fs.readFileSync(path.join(__dirname, 'in_page.js'), 'utf8');

// The keys of the game, as a keyboard types them.
const Keys = {
  w: {key: 'w', code: 'KeyW', keyCode: 87, text: 'w'},
  a: {key: 'a', code: 'KeyA', keyCode: 65, text: 'a'},
  s: {key: 's', code: 'KeyS', keyCode: 83, text: 's'},
  d: {key: 'd', code: 'KeyD', keyCode: 68, text: 'd'},
  ' ': {key: ' ', code: 'Space', keyCode: 32, text: ' '},
};

class GamePage extends ProbePage {
  // Opens `url` (the site's page with `query` when not given) and waits until the game shows;
  // `beforeLoad(tab)` may set the tab up first. With `record` off nothing of the test's runs in
  // the page.
  // With `requests`, every request is recorded from the start (recordRequests).
  static async open(browser, site, {query = '', url, beforeLoad, record = true, shows = true,
                                    requests = false} = {}) {
    const tab = await browser.newTab();
    const page = new GamePage(tab);
    await page.prepare();
    if (browser.engine === 'chromium') await tab.send('Log.enable');
    if (record) await tab.addInitScript(kInPage, site);
    if (requests) await page.recordRequests();
    if (beforeLoad) await beforeLoad(tab);
    page.site = site;
    await page.visit(url ?? site.url(query), {shows});
    return page;
  }

  constructor(tab) {
    super(tab);
    // The browser's own reports on the page: refused loads, content security policy violations.
    tab.on?.((method, params) => {
      if (method === 'Log.entryAdded' && ['error', 'warning'].includes(params.entry.level)) {
        this.escaped.push(`${params.entry.source}: ${params.entry.text} ${params.entry.url ?? ''}`);
      }
    });
  }

  // Records every request the page makes from now on, with where its answer came from:
  // this.requests, {url, method, type, status, fromServiceWorker} in the order they were made.
  async recordRequests() {
    this.requests = [];
    const byId = new Map();
    this.tab.on((method, params) => {
      if (method === 'Network.requestWillBeSent') {
        const request = {url: params.request.url, method: params.request.method, type: params.type,
                         status: 0, fromServiceWorker: false, failed: ''};
        byId.set(params.requestId, request);
        this.requests.push(request);
      } else if (method === 'Network.responseReceived' && byId.has(params.requestId)) {
        Object.assign(byId.get(params.requestId), {status: params.response.status,
                                                   fromServiceWorker: !!params.response.fromServiceWorker});
      } else if (method === 'Network.loadingFailed' && byId.has(params.requestId)) {
        byId.get(params.requestId).failed = params.errorText;
      }
    });
    await this.tab.send('Network.enable');
  }

  // A new navigation of this tab; with `shows`, waits until the game's window is on the canvas.
  async visit(url, {shows = true} = {}) {
    const errorText = await this.tab.navigate(url, this.site);
    if (shows) await this.shown();
    else await this.waitFor(`document.readyState === 'complete'`);
    return errorText;
  }

  async shown() {
    await this.waitFor(`document.readyState === 'complete' && !!document.getElementById('playfield') &&
        getComputedStyle(document.getElementById('playfield')).visibility === 'visible'`, 15000);
    this.density = await this.evaluate('devicePixelRatio');
    await this.frames(2);
  }

  // The lines the program wrote, with the page's time: [{at, line}].
  printed() {
    return this.evaluate('window.tankLines');
  }

  clearLog() {
    return this.evaluate('window.tankLines.length = 0');
  }

  async lines(prefix = '') {
    return (await this.printed()).map((entry) => entry.line).filter((line) => line.startsWith(prefix));
  }

  // The build the page belongs to.
  build() {
    return this.evaluate('document.documentElement.dataset.build');
  }

  // Types a key of the game (w, a, s, d or space).
  type(character) {
    return this.press(Keys[character]);
  }

  // The playfield's corner where the tank starts (its four faces and first steps) as the screen
  // shows it, to compare one with another: {width, height, data (RGBA)}.
  async tankCorner() {
    return this.tab.screenshot({x: 0, y: 0, width: 200, height: 160});
  }
}

// The pixels of an RGBA picture that are not `colour` ([r, g, b]).
function countUnlike(picture, colour) {
  let count = 0;
  for (let at = 0; at < picture.data.length; at += 4) {
    if (picture.data[at] !== colour[0] || picture.data[at + 1] !== colour[1] ||
        picture.data[at + 2] !== colour[2]) {
      ++count;
    }
  }
  return count;
}

module.exports = {GamePage, Keys, countUnlike, pause};
