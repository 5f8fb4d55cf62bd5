// WebKitGTK's MiniBrowser, driven through WebKitWebDriver (W3C WebDriver) with the Selenium
// project's client, on an X server of its own (Xvfb): one driver, one browser session and one
// window for a file's tests, a fresh profile (HOME and XDG folders) for each, removed when it
// closes. Its tab gives the same page interface as Chromium's (navigate, evaluate, key, mouse,
// wheel, screenshot, window bounds); what only DevTools can do (touch, emulated media, the
// network's record) it has not.
'use strict';
// The pixels of a synthetic wheel event that WebKit counts as one notch.
const kPixelsOfANotch = 40;
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {decodePng} = require('./png');

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kEscapeHook = fs.readFileSync(path.join(__dirname, 'escape_hook.js'), 'utf8');

function webdriver() {
  try {
    return require('selenium-webdriver');
  } catch (missing) {
    throw new Error('no selenium-webdriver: scripts/web test installs it (npm ci of ' +
                    `tests/package-lock.json in the build's node folder): ${missing.message}`);
  }
}

function pause(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// A program's end (or failure to start), as a promise of a sentence. A test that ends without
// closing its browser (a crash, process.exit) ends the program with it: Xvfb and WebKitWebDriver
// would stay, and MiniBrowser on them.
function ended(child, name) {
  const reap = () => child.kill('SIGKILL');
  process.on('exit', reap);
  child.on('exit', () => process.off('exit', reap));
  return new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve(`${name} ended (${signal ?? code})`));
    child.on('error', (failure) => resolve(`${name} could not be started (${failure.message})`));
  });
}

// An X server of its own: its display number, which it picks itself among the free ones.
async function startXvfb(width, height) {
  const child = spawn(process.env.TANK_XVFB || 'Xvfb',
                      ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten',
                       'tcp', '-noreset'],
                      {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let complaints = '';
  child.stderr.on('data', (chunk) => { complaints = (complaints + chunk).slice(-4000); });
  const gone = ended(child, 'Xvfb');
  let said = '';
  let timer;
  const display = await Promise.race([
    new Promise((resolve) => child.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve(said.trim());
    })),
    gone.then((why) => { throw new Error(`${why}:\n${complaints}`); }),
    new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`Xvfb named no display in 15 s:\n${complaints}`)),
                         15000);
    }),
  ]).catch((failure) => {
    child.kill('SIGKILL');
    throw failure;
  }).finally(() => clearTimeout(timer));
  return {child, display: `:${display}`, gone};
}

// A port that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

function listening(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => { socket.destroy(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
}

// WebKitWebDriver on a free port; another port when the one chosen was taken meanwhile.
async function startDriver(env) {
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const child = spawn(process.env.TANK_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
                        {env, stdio: ['ignore', 'pipe', 'pipe']});
    const driver = {child, port, output: '', gone: ended(child, 'WebKitWebDriver')};
    const keep = (chunk) => { driver.output = (driver.output + chunk).slice(-20000); };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    let why = null;
    driver.gone.then((sentence) => { why = sentence; });
    for (const end = Date.now() + 10000; !why && Date.now() < end; await pause(50)) {
      if (await listening(port)) return driver;
    }
    if (!why) child.kill('SIGKILL');
    if (attempt === 2 || !why) {
      throw new Error(`${why ?? 'WebKitWebDriver did not listen in 10 s'}:\n${driver.output}`);
    }
  }
}

class WebKit {
  // `density`: GDK_SCALE, a whole number (GTK 3 scales by whole numbers only); `width`,
  // `height`: the window's size.
  static async launch({density = 1, width = 1024, height = 768, preferences, flags} = {}) {
    if (preferences || flags) throw new Error("a Chromium profile's preferences or switches");
    if (!Number.isInteger(density)) {
      throw new Error(`a density of ${density}: WebKitGTK scales by whole numbers only`);
    }
    const {Builder, Capabilities} = webdriver();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tank-webkit-'));
    const browser = new WebKit(profile);
    try {
      browser.xvfb = await startXvfb(1600, 1200);
      const env = {...process.env, DISPLAY: browser.xvfb.display, GDK_BACKEND: 'x11',
                   GDK_SCALE: String(density), NO_AT_BRIDGE: '1'};
      delete env.WAYLAND_DISPLAY;
      for (const [name, folder] of [['HOME', 'home'], ['XDG_CONFIG_HOME', 'config'],
                                    ['XDG_DATA_HOME', 'data'], ['XDG_CACHE_HOME', 'cache'],
                                    ['XDG_RUNTIME_DIR', 'runtime']]) {
        env[name] = path.join(profile, folder);
        fs.mkdirSync(env[name], {mode: 0o700});
      }
      browser.server = await startDriver(env);
      const capabilities = new Capabilities({
        'webkitgtk:browserOptions': {binary: process.env.TANK_MINIBROWSER || kMiniBrowser,
                                     args: ['--automation']},
        // A prompt to stay on a page is answered "leave" when the driver goes on: the tests
        // that count prompts read them in Chromium.
        unhandledPromptBehavior: 'accept',
      });
      capabilities.setBrowserName('MiniBrowser');
      browser.driver = await new Builder().usingServer(`http://127.0.0.1:${browser.server.port}`)
          .withCapabilities(capabilities).build();
      await browser.driver.manage().setTimeouts({script: 60000, pageLoad: 30000});
      await browser.driver.manage().window().setRect({x: 0, y: 0, width, height});
    } catch (failure) {
      await browser.close();
      throw new Error(`WebKit could not be started: ${failure.message}` +
                      (browser.server ? `\n${browser.server.output}` : ''));
    }
    return browser;
  }

  constructor(profile) {
    this.profile = profile;
    this.xvfb = null;
    this.server = null;
    this.driver = null;
    this.current = null;
    this.wheels = 0;
  }

  get engine() {
    return 'webkit';
  }

  // The one window, as a new tab: the page before it is left for about:blank.
  async newTab() {
    if (this.current) await this.current.close();
    this.current = new WebKitTab(this);
    return this.current;
  }

  async close() {
    if (this.current) await this.current.close().catch(() => {});
    if (this.driver) await this.driver.quit().catch(() => {});
    for (const program of [this.server, this.xvfb]) {
      if (!program) continue;
      program.child.kill('SIGTERM');
      const late = setTimeout(() => program.child.kill('SIGKILL'), 5000);
      await program.gone;
      clearTimeout(late);
    }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// The keys that WebDriver names by a code point of its own.
function webdriverKey(key) {
  const {Key} = webdriver();
  const named = {Enter: Key.ENTER, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Tab: Key.TAB,
                 ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
                 ArrowDown: Key.ARROW_DOWN, PageDown: Key.PAGE_DOWN, PageUp: Key.PAGE_UP,
                 End: Key.END, Home: Key.HOME, Shift: Key.SHIFT, Control: Key.CONTROL,
                 Alt: Key.ALT, Meta: Key.META, F5: Key.F5, F11: Key.F11, F12: Key.F12};
  return named[key] ?? key;
}

// Whether `source` is one expression (its value returned as it is) rather than statements.
function isExpression(source) {
  try {
    new Function(`return (${source}\n);`);
    return true;
  } catch (notOne) {
    return false;
  }
}

class WebKitTab {
  constructor(browser) {
    this.browser = browser;
    this.driver = browser.driver;
    this.closed = false;
    // The sites serving this tab's scripts that run before a document's own.
    this.sites = new Set();
    this.listenToSite = null;
  }

  // WebKit's driver reads no console: the escape hook, served with the page by its site, sends
  // back what would reach it. No prompt reaches the tests (they are answered "leave").
  async prepare({onEscaped}) {
    this.onEscaped = onEscaped;
  }

  async focus() {
    // The one window of its own X server has the focus.
  }

  // The page's first frame, of another site: what evaluates in it, switching to it and back (which
  // gives it the focus).
  frameOfOtherSite() {
    const evaluate = async (expression) => {
      await this.driver.switchTo().frame(0);
      try {
        return await this.evaluate(expression);
      } finally {
        await this.driver.switchTo().defaultContent();
      }
    };
    return {ready: Promise.resolve({evaluate})};
  }

  // The page hidden as a player hides it, its window minimized (WebDriver's tabs stay seen); how
  // to show it again.
  async hide() {
    const window = this.driver.manage().window();
    const rect = await window.getRect();
    await window.minimize();
    return () => window.setRect(rect);
  }

  // WebDriver has no script to run before a document's own: the page's site serves it with the
  // page, before the page's scripts.
  addInitScript(source, site) {
    if (!site) throw new Error('WebKit runs a script before the page\'s own only from its site');
    this.listen(site);
    site.initScripts.push(source);
    (this.scripts ??= []).push({site, source});
  }

  listen(site) {
    if (this.sites.has(site)) return;
    this.sites.add(site);
    if (!site.initScripts.includes(kEscapeHook)) site.initScripts.unshift(kEscapeHook);
    site.escapedListeners.add(this.escapedHere = this.escapedHere ?? ((text) => {
      if (!this.closed) this.onEscaped?.(text);
    }));
  }

  async navigate(url, site) {
    if (site) this.listen(site);
    try {
      await this.driver.get(url);
      return '';
    } catch (failure) {
      return failure.message;
    }
  }

  hasFrame() {
    return this.evaluate('!!window.frames[0] && !!window.frames[0].document.body');
  }

  // As Chromium's: statements give nothing back, one expression its value or its promise's. In
  // the frame (of the same site) through its window from the tab's page: WebDriver's switch to
  // a frame would give the frame the focus.
  async evaluate(expression, {inFrame = false} = {}) {
    let body = isExpression(expression) ? `return (${expression}\n);` : `${expression}\n;`;
    if (inFrame) body = `with (window.frames[0]) { ${body} }`;
    const {value, error} = await this.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => { ${body} }).then(
            (value) => done({value: value === undefined ? null : value}),
            (error) => done({error: String((error && error.stack) || error)}));`);
    if (error !== undefined) throw new Error(`${expression}: ${error}`);
    return value;
  }

  async key({key, modifiers = [], repeats = 0}) {
    const {Key} = webdriver();
    const held = modifiers.map((name) => ({alt: Key.ALT, ctrl: Key.CONTROL, meta: Key.META,
                                           shift: Key.SHIFT})[name]);
    const value = webdriverKey(key);
    let actions = this.driver.actions({async: true});
    for (const modifier of held) actions = actions.keyDown(modifier);
    if (!held.includes(value)) {
      for (let i = 0; i <= repeats; ++i) actions = actions.keyDown(value);
      actions = actions.keyUp(value);
    }
    for (const modifier of [...held].reverse()) actions = actions.keyUp(modifier);
    await actions.perform();
  }

  async mouse(action, {x, y}) {
    const {Origin, Button} = webdriver();
    let actions = this.driver.actions({async: true})
        .move({x: Math.floor(x), y: Math.floor(y), origin: Origin.VIEWPORT, duration: 0});
    if (action === 'press') actions = actions.press(Button.LEFT);
    if (action === 'release') actions = actions.release(Button.LEFT);
    await actions.perform();
  }

  // WebKitWebDriver (2.50) hands the page each turn's delta less the one its wheel turned before,
  // as if they were places rather than turns: each turn is a wheel of its own. `deltaY` is in
  // notches of 100 as the other engine's tab takes it; WebKit makes a wheel event given in pixels
  // a notch (wheelDelta 120) for every 40 of them, its line step, where a real notch gives 86.
  async wheel({x, y}, deltaY) {
    deltaY = Math.round(deltaY * kPixelsOfANotch / 100);
    const {Origin} = webdriver();
    const {Device} = require('selenium-webdriver/lib/input');
    const wheel = new Device('wheel', `wheel ${++this.browser.wheels}`);
    await this.driver.actions({async: true}).insert(wheel, {
      type: 'scroll', x: Math.floor(x), y: Math.floor(y), deltaX: 0, deltaY,
      origin: Origin.VIEWPORT, duration: 0,
    }).perform();
  }

  async screenshot(clip) {
    const shot = decodePng(Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    if (!clip) return shot;
    const data = Buffer.alloc(clip.width * clip.height * 4);
    for (let y = 0; y < clip.height; ++y) {
      const from = ((clip.y + y) * shot.width + clip.x) * 4;
      shot.data.copy(data, y * clip.width * 4, from, from + clip.width * 4);
    }
    return {width: clip.width, height: clip.height, data};
  }

  async setWindowBounds({left, top, width, height}) {
    const window = this.driver.manage().window();
    const now = await window.getRect();
    await window.setRect({x: left ?? now.x, y: top ?? now.y, width: width ?? now.width,
                          height: height ?? now.height});
  }

  // Nothing of this page's runs once it is closed: the window goes to an empty page.
  async close() {
    if (this.closed) return;
    // The beacons of what escaped last reach the site.
    await pause(100);
    this.closed = true;
    for (const {site, source} of this.scripts ?? []) {
      site.initScripts.splice(site.initScripts.indexOf(source), 1);
    }
    for (const site of this.sites) site.escapedListeners.delete(this.escapedHere);
    if (this.browser.current === this) this.browser.current = null;
    await this.driver.get('about:blank');
  }
}

module.exports = {WebKit, WebKitTab};
