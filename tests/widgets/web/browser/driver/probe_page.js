// The probe's page in a tab of its own: calls into the program, real input through the browser,
// and what the page shows and logged.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const kInPage = fs.readFileSync(path.join(__dirname, 'in_page.js'), 'utf8');

function pause(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// The modifiers a key may be pressed with, as ProbePage.press takes them.
const Modifier = {alt: 1, ctrl: 2, meta: 4, shift: 8};

function modifierNames(bits) {
  return Object.entries(Modifier).filter(([, bit]) => bits & bit).map(([name]) => name);
}

class ProbePage {
  // Opens the page at `query` ("?TANK_...") and waits until the probe's main has run;
  // `beforeLoad(tab)` may set the tab up first. With `holdUnload` the page asks before it is
  // left, and the driver answers "stay": a key that reloads or closes the page shows there.
  // `framed`: the page in a frame of another site's page; everything then happens in the frame.
  static async open(browser, site,
                    {query = '', beforeLoad, holdUnload = false, framed = false} = {}) {
    const tab = await browser.newTab();
    const page = new ProbePage(tab);
    page.framed = framed;
    await page.prepare();
    await tab.addInitScript(kInPage, site);
    if (beforeLoad) await beforeLoad(tab);
    await tab.navigate(site.url(query, framed ? 'framed.html' : 'index.html'), site);
    if (framed) {
      const end = Date.now() + 10000;
      while (!(await tab.hasFrame()) && Date.now() < end) await pause(10);
      page.frameOffset = await page.evaluate(
          '(({x, y}) => ({x, y}))(document.getElementById("game").getBoundingClientRect())',
          {top: true});
    }
    await page.waitFor(
        'window.probeLog && window.probeLog.some((entry) => entry.line === "ready")');
    page.density = await page.evaluate('devicePixelRatio');
    if (holdUnload) {
      // A prompt needs the page to have been used, which a key does.
      await page.evaluate(`addEventListener('beforeunload', (event) => {
          event.preventDefault();
          event.returnValue = '';
        }); 0`);
    }
    return page;
  }

  constructor(tab) {
    this.tab = tab;
    // What escaped into the browser's console: uncaught exceptions and console errors.
    this.escaped = [];
    this.framed = false;
    // Where the page's frame stands in the tab, when the page is in a frame.
    this.frameOffset = {x: 0, y: 0};
    // The browser's own prompts (leaving the page), answered "stay" until the page closes.
    this.prompts = [];
    this.closing = false;
  }

  // The tab's events heard, the page in front with the focus.
  prepare() {
    return this.tab.prepare({
      onEscaped: (text) => this.escaped.push(text),
      onPrompt: (type) => this.prompts.push(type),
      answer: () => this.closing,
    });
  }

  // Evaluates in the page (in its frame, when framed; `top` in the tab's own page).
  evaluate(expression, {top = false} = {}) {
    return this.tab.evaluate(expression, {inFrame: this.framed && !top});
  }

  // Calls one of the probe's functions with numbers, strings or bytes (an Uint8Array); `returns`
  // is 'number', 'string' or null.
  call(name, returns, ...args) {
    const types = args.map((arg) => arg instanceof Uint8Array ? 'array' : typeof arg);
    const values = args.map((arg) => arg instanceof Uint8Array ? Array.from(arg) : arg);
    return this.evaluate(`Module.ccall(${JSON.stringify(name)}, ${JSON.stringify(returns)}, ` +
                         `${JSON.stringify(types)}, ${JSON.stringify(values)})`);
  }

  async state() {
    return JSON.parse(await this.call('probe_state', 'string'));
  }

  // The probe's log: {at: milliseconds, line}.
  log() {
    return this.evaluate('window.probeLog');
  }

  async lines(prefix = '') {
    return (await this.log()).map((entry) => entry.line).filter((line) => line.startsWith(prefix));
  }

  clearLog() {
    return this.evaluate('(window.probeLog.length = 0, window.probeKeys.length = 0)');
  }

  async waitFor(expression, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`still not true after ${timeout} ms: ${expression}`);
      await pause(20);
    }
  }

  // Waits until `done()` holds or the time is up; returns whether it holds.
  async until(done, timeout) {
    const end = Date.now() + timeout;
    while (!done() && Date.now() < end) await pause(10);
    return done();
  }

  // Waits until the browser has drawn `count` frames of the page (and run what comes with a
  // frame: the resize observers among it).
  frames(count) {
    return this.evaluate(`new Promise((done) => {
        const next = (left) => left === 0 ? done() : requestAnimationFrame(() => next(left - 1));
        next(${count});
      })`);
  }

  // Waits until the page has handled everything sent to it so far.
  settle() {
    return this.evaluate('new Promise((done) => setTimeout(done, 0))');
  }

  // One key pressed and let go, as a keyboard gives it: `text` is what it types, if anything;
  // `modifiers` Modifier's bits.
  async press({modifiers = 0, ...key}) {
    await this.tab.key({...key, modifiers: modifierNames(modifiers)});
    await this.settle();
  }

  // The keydowns the page saw, and whether the browser's own action was prevented.
  keys() {
    return this.evaluate('probeDriver.keys()');
  }

  // The mouse at a canvas pixel: where the browser puts the pointer for it (CSS pixels).
  cssPoint(x, y) {
    return {x: this.frameOffset.x + (x + 0.5) / this.density,
            y: this.frameOffset.y + (y + 0.5) / this.density};
  }

  // The left button pressed, moved or let go at a canvas pixel.
  async mouse(type, x, y) {
    const action = {mousePressed: 'press', mouseMoved: 'move', mouseReleased: 'release'}[type];
    await this.tab.mouse(action, this.cssPoint(x, y));
  }

  // A click at the middle of an element of the page.
  async clickElement(id) {
    const at = await this.middleOf(id);
    await this.tab.mouse('press', at);
    await this.tab.mouse('release', at);
    await this.settle();
  }

  // The error box as the player sees it: open or not, its title and message, and where the
  // keyboard is.
  errorBox() {
    return this.evaluate(`({
      open: document.getElementById('error-box').open,
      title: document.getElementById('error-title').textContent,
      message: document.getElementById('error-message').textContent,
      focus: document.activeElement ? document.activeElement.id : '',
    })`);
  }

  async click(x, y) {
    await this.mouse('mousePressed', x, y);
    await this.mouse('mouseReleased', x, y);
    await this.settle();
  }

  // A turn of the wheel: `deltaY` 100 a notch, which each engine's tab gives as that engine makes
  // a notch of a synthetic event (Chromium's is one notch whatever its pixels). With
  // `reaches`, waits until the page has had it.
  async wheel(x, y, deltaY, {reaches = true} = {}) {
    const before = await this.evaluate('probeDriver.wheels');
    await this.tab.wheel(this.cssPoint(x, y), deltaY);
    if (!reaches) return;
    await this.waitFor(`probeDriver.wheels > ${before}`);
    await this.settle();
  }

  // The middle of an element of the page, in CSS pixels.
  async middleOf(id) {
    const box = await this.evaluate(`probeDriver.box(${JSON.stringify(id)})`);
    return {x: this.frameOffset.x + box.x + box.width / 2,
            y: this.frameOffset.y + box.y + box.height / 2};
  }

  // Fingers on the screen: `points` [{x, y, id}] in CSS pixels, all that touch it after the event
  // (Chromium's touch emulation).
  async touch(type, points) {
    await this.tab.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  }

  // The canvas's pixels in a rectangle: {width, height, data (RGBA)}.
  async pixels(x, y, width, height) {
    const text = await this.evaluate(`probeDriver.pixels(${x}, ${y}, ${width}, ${height})`);
    const data = Buffer.from(text, 'base64');
    return {width, height, data};
  }

  async canvasSize() {
    return this.evaluate('[document.getElementById("playfield").width, ' +
                         'document.getElementById("playfield").height]');
  }

  screenshot() {
    return this.tab.screenshot();
  }

  // Moves or resizes the browser's window: any of left, top, width, height.
  setWindowBounds(bounds) {
    return this.tab.setWindowBounds(bounds);
  }

  async close() {
    if (this.closing) return;
    this.closing = true;
    await this.tab.close();
  }
}

// The colour of one pixel of an RGBA image, [r, g, b].
function pixelAt(image, x, y) {
  const at = (y * image.width + x) * 4;
  return [image.data[at], image.data[at + 1], image.data[at + 2]];
}

module.exports = {ProbePage, Modifier, pixelAt, pause};
