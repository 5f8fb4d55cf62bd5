// Debian's Chromium, headless, driven over the DevTools protocol through the pipe that
// --remote-debugging-pipe opens: commands go in on fd 3, answers and events come out on fd 4,
// each message JSON ended by a NUL. A fresh profile for each browser, removed when it closes.
'use strict';
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {decodePng} = require('./png');

const kFlags = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--remote-debugging-pipe'];

class Chromium {
  // `density`: the screen's device pixels per CSS pixel, as a real screen of that density gives
  // them (the emulated density of Emulation.setDeviceMetricsOverride leaves a canvas's
  // devicePixelContentBoxSize at the real one, which no player meets). `preferences`: the
  // profile's settings as a player may have made them (site data blocked, say); `flags`: more
  // switches.
  static async launch({density = 1, width = 1024, height = 768, preferences, flags: more = []} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tank-chromium-'));
    if (preferences) {
      fs.mkdirSync(path.join(profile, 'Default'));
      fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
    }
    const flags = [...kFlags, `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
                   `--force-device-scale-factor=${density}`, ...more, 'about:blank'];
    const child = spawn(process.env.TANK_CHROMIUM, flags,
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Chromium(child, profile);
    try {
      await browser.send('Browser.getVersion');
    } catch (failure) {
      await browser.close();
      throw failure;
    }
    return browser;
  }

  get engine() {
    return 'chromium';
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    // The browser's own complaints (no D-Bus here, and the like), kept for a failure's report.
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-20000); });
    let unread = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      unread = Buffer.concat([unread, chunk]);
      for (let end = unread.indexOf(0); end >= 0; end = unread.indexOf(0)) {
        this.receive(JSON.parse(unread.subarray(0, end).toString('utf8')));
        unread = unread.subarray(end + 1);
      }
    });
    // Ended, or never started (no such program).
    this.exited = new Promise((resolve) => {
      child.on('exit', () => resolve(null));
      child.on('error', resolve);
    });
    this.exited.then((failure) => {
      const why = failure
          ? `Chromium could not be started (${failure.message})`
          : `Chromium ended before answering`;
      for (const {reject, method} of this.pending.values()) {
        reject(new Error(`${why} (${method}):\n${this.stderr}`));
      }
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined && this.pending.has(message.id)) {
      const {resolve, reject, method} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.child.pid === undefined) {
      return Promise.reject(new Error(`${method}: no Chromium at ${this.child.spawnfile}: ` +
                                      "install Debian's chromium (scripts/setup)"));
    }
    if (this.child.exitCode !== null) {
      return Promise.reject(new Error(`${method}: Chromium has ended:\n${this.stderr}`));
    }
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab, attached: its commands and its events, apart from every other tab's.
  async newTab() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    return new Tab(this, targetId, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch (alreadyGone) {
      // Nothing left to close.
    }
    const late = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(late);
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// CDP's modifier bits.
const kModifierBits = {alt: 1, ctrl: 2, meta: 4, shift: 8};

// A tab: the raw protocol (send, on) for what only Chromium can do, and the page interface that
// every engine's tab gives (navigate, evaluate, key, mouse, wheel, screenshot, ...).
class Tab {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.listeners = new Set();
    // The default context of the page's first frame of another document, once one is made.
    this.frameContext = undefined;
    browser.listeners.add((message) => {
      if (message.sessionId === sessionId) {
        for (const listener of this.listeners) listener(message.method, message.params);
      }
    });
    this.on((method, params) => {
      // A page target's main frame has the target's id.
      if (method === 'Runtime.executionContextCreated' && params.context.auxData?.isDefault &&
          params.context.auxData.frameId !== targetId) {
        this.frameContext = params.context.id;
      }
    });
  }

  // Ready for a page: its events on, in front, with the focus that a window a player looks at
  // has, whichever tab is in front. `onEscaped(text)` hears uncaught exceptions and console
  // errors, `onPrompt(type)` the browser's own prompts, answered with `answer()`.
  async prepare({onEscaped, onPrompt, answer}) {
    this.on((method, params) => {
      if (method === 'Page.javascriptDialogOpening') {
        onPrompt(params.type);
        this.send('Page.handleJavaScriptDialog', {accept: answer()}).catch(() => {});
      }
      if (method === 'Runtime.exceptionThrown') {
        const details = params.exceptionDetails;
        onEscaped(`${details.text} ${details.exception?.description ?? ''}`);
      } else if (method === 'Runtime.consoleAPICalled' &&
                 ['error', 'warning', 'assert'].includes(params.type)) {
        onEscaped(`console.${params.type}: ` +
                  params.args.map((arg) => arg.value ?? arg.description).join(' '));
      }
    });
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.focus();
  }

  async focus() {
    await this.send('Page.bringToFront');
    await this.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  }

  // The first frame of another site that the tab's next page has (a target of its own, in a
  // process of its own), once it is there: what evaluates in it. Asked before the page is.
  async frameOfOtherSite() {
    const frame = new Promise((resolve) => this.browser.listeners.add((message) => {
      if (message.method === 'Target.attachedToTarget' && message.sessionId === this.sessionId &&
          message.params.targetInfo.type === 'iframe') {
        resolve(new Tab(this.browser, message.params.targetInfo.targetId,
                        message.params.sessionId));
      }
    }));
    await this.send('Target.setAutoAttach',
                    {autoAttach: true, waitForDebuggerOnStart: false, flatten: true});
    return {ready: frame.then((tab) => ({evaluate: (expression) => tab.evaluate(expression)}))};
  }

  // The page hidden as a player hides it, another tab in front of it; how to show it again.
  async hide() {
    // The focus that the driver lends every page keeps it seen.
    await this.send('Emulation.setFocusEmulationEnabled', {enabled: false});
    const other = await this.browser.newTab();
    await other.send('Page.bringToFront');
    return async () => {
      await this.focus();
      await other.close();
    };
  }

  // Runs `source` in every document of the tab before the document's own scripts.
  addInitScript(source) {
    return this.send('Page.addScriptToEvaluateOnNewDocument', {source});
  }

  // Goes to `url`; what went wrong, if anything ('' when nothing did).
  async navigate(url) {
    const {errorText} = await this.send('Page.navigate', {url});
    return errorText ?? '';
  }

  // The value of a script (statements, the last one's value) or of the promise it gives; in the
  // frame of another document when `inFrame`.
  async evaluate(expression, {inFrame = false} = {}) {
    const where = inFrame ? {contextId: this.frameContext} : {};
    const {result, exceptionDetails} = await this.send(
        'Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true, ...where});
    if (exceptionDetails) {
      const why = exceptionDetails.exception?.description ?? exceptionDetails.text;
      throw new Error(`${expression}: ${why}`);
    }
    return result.value;
  }

  hasFrame() {
    return this.frameContext !== undefined;
  }

  // One key pressed, repeated `repeats` times, and let go: `modifiers` a list of 'alt', 'ctrl',
  // 'meta', 'shift'; `text` what it types, if anything.
  async key({key, code = '', keyCode = 0, text, modifiers = [], repeats = 0}) {
    const bits = modifiers.reduce((sum, name) => sum | kModifierBits[name], 0);
    const down = {key, code, modifiers: bits, windowsVirtualKeyCode: keyCode,
                  nativeVirtualKeyCode: keyCode};
    const type = text === undefined ? 'rawKeyDown' : 'keyDown';
    const typed = text === undefined ? {} : {text, unmodifiedText: text};
    await this.send('Input.dispatchKeyEvent', {type, ...down, ...typed});
    for (let i = 0; i < repeats; ++i) {
      await this.send('Input.dispatchKeyEvent', {type, ...down, ...typed, autoRepeat: true});
    }
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...down});
  }

  // The left button at a point of the viewport (CSS pixels): 'press', 'move' or 'release'.
  mouse(action, {x, y}) {
    const type = {press: 'mousePressed', move: 'mouseMoved', release: 'mouseReleased'}[action];
    if (action === 'press') this.held = true;
    if (action === 'release') this.held = false;
    return this.send('Input.dispatchMouseEvent',
                     {type, x, y, button: 'left', buttons: this.held ? 1 : 0, clickCount: 1});
  }

  // A turn of the wheel at a point, `deltaY` in CSS pixels (100 a notch on Linux).
  wheel({x, y}, deltaY) {
    return this.send('Input.dispatchMouseEvent', {type: 'mouseWheel', x, y, deltaX: 0, deltaY});
  }

  // The viewport as the screen shows it, or the part `clip` of it ({x, y, width, height} in CSS
  // pixels, at one pixel each): {width, height, data (RGBA)}.
  async screenshot(clip) {
    const {data} = await this.send('Page.captureScreenshot',
                                   {format: 'png', ...(clip ? {clip: {...clip, scale: 1}} : {})});
    return decodePng(Buffer.from(data, 'base64'));
  }

  // Moves or resizes the browser's window: any of left, top, width, height (CSS pixels).
  async setWindowBounds(bounds) {
    const {windowId} = await this.browser.send('Browser.getWindowForTarget',
                                               {targetId: this.targetId});
    await this.browser.send('Browser.setWindowBounds', {windowId, bounds});
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  on(listener) {
    this.listeners.add(listener);
  }

  close() {
    return this.browser.send('Target.closeTarget', {targetId: this.targetId});
  }
}

module.exports = {Chromium, Tab};
