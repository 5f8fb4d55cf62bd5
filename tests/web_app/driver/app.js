// The built site as the app tests use it: served as a static host serves it, copied and built
// again with a change (a new build), and a fresh browser for each test that must begin with no
// service worker and an empty cache.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {launch} = require('../../widgets/web/browser/driver/engine');
const {useBrowser} = require('../../widgets/web/browser/driver/fixture');
const {GamePage} = require('./game_page');

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through CTest`);
  return value;
}

function builtSite() {
  return required('TANK_WEB_SITE');
}

// A folder of the test's own, removed when the process ends.
function scratch() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tank-app-'));
  process.on('exit', () => fs.rmSync(folder, {recursive: true, force: true}));
  return folder;
}

// Another build of the site: a copy of `from` in `to`, with `change(folder)` made to its files,
// named again as the site's build names it. Returns the build's name.
function makeBuild(from, to, change = () => {}) {
  fs.cpSync(from, to, {recursive: true});
  change(to);
  execFileSync(required('TANK_PYTHON3'), [
    required('TANK_STAMP_SITE'), to, required('TANK_WEB_PAGE_HTML'), required('TANK_WEB_MANIFEST'),
    required('TANK_WORKER_TEMPLATE')]);
  return buildOf(to);
}

function buildOf(folder) {
  const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  return page.match(/data-build="([0-9a-f]+)"/)[1];
}

// One browser for `body(browser)`, closed after it whatever happens.
async function withBrowser(options, body) {
  const browser = await launch(options);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// The built site and one browser for the tests of a file, a fresh tab of the game for each test.
function useApp() {
  return useBrowser({}, {Page: GamePage, folder: builtSite()});
}

// Waits until the page's service worker has taken it over, its build's files all kept.
function controlled(page) {
  return page.waitFor(`!!navigator.serviceWorker.controller &&
      navigator.serviceWorker.controller.state === 'activated'`, 15000);
}

// No network at all: the host gone, and the page's own requests failing as a browser offline
// fails them (the emulation alone leaves the service worker's requests on the network).
async function goOffline(page, site) {
  if (page.tab.browser.engine === 'webkit') {
    // WebDriver has no network to turn off: the host is gone, its connections cut, all but the
    // driver's own scripts' in the page.
    site.refusing = true;
    return;
  }
  await page.tab.send('Network.enable');
  await page.tab.send('Network.emulateNetworkConditions',
                      {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await site.close();
}

module.exports = {builtSite, scratch, makeBuild, buildOf, withBrowser, useApp, controlled, goOffline};
