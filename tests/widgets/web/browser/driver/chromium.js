// Debian's Chromium, headless, driven over the DevTools protocol through the pipe that
// --remote-debugging-pipe opens: commands go in on fd 3, answers and events come out on fd 4,
// each message JSON ended by a NUL. A fresh profile for each browser, removed when it closes.
'use strict';
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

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

class Tab {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.listeners = new Set();
    browser.listeners.add((message) => {
      if (message.sessionId === sessionId) {
        for (const listener of this.listeners) listener(message.method, message.params);
      }
    });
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
