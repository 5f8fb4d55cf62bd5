// A new build of the site reaches a player on the next visit, whole: never a page on the files of
// two builds, never a half-stored build.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {Site} = require('../widgets/web/browser/driver/site');
const {GamePage, pause} = require('./driver/game_page');
const {builtSite, scratch, makeBuild, buildOf, withBrowser, controlled, goOffline} = require('./driver/app');

// Build A as a host has had it since yesterday (so a browser's own cache may think its page still
// fresh), and build B beside it, a comment apart in one of the page's scripts.
function twoBuilds() {
  const folder = scratch();
  const a = path.join(folder, 'a');
  fs.cpSync(builtSite(), a, {recursive: true});
  const yesterday = new Date(Date.now() - 24 * 3600 * 1000);
  for (const name of fs.readdirSync(a)) fs.utimesSync(path.join(a, name), yesterday, yesterday);
  const b = path.join(folder, 'b');
  makeBuild(a, b, (to) => fs.appendFileSync(path.join(to, 'start.js'), '// build B\n'));
  return {a, b, folder};
}

// One visit in `page` (a fresh navigation): the page's build, and every request it made, checked
// to name that build alone.
async function visit(page, url, {shows = true} = {}) {
  page.requests.length = 0;
  await page.visit(url, {shows});
  // The manifest and the icons come after the game has started.
  await pause(500);
  const build = await page.build();
  const files = page.requests.filter((request) => request.method === 'GET' && request.url !== url &&
                                                  !request.url.startsWith('data:'));
  assert.ok(files.length >= 4, `${url}: only ${files.map((request) => request.url)}`);
  for (const request of files) {
    assert.equal(new URL(request.url).searchParams.get('v'), build,
                 `build ${build} asked for ${request.url}`);
  }
  return {build, files};
}

async function open(browser, site) {
  const page = await GamePage.open(browser, site, {shows: false, url: 'about:blank'});
  await page.recordRequests();
  return page;
}

// Whether the worker has settled (nothing installing or waiting) and the store of `build` holds
// every file of `folder`, by the address that names the build.
function storedWhole(page, folder, build) {
  const files = ['index.html', ...fs.readdirSync(folder)
      .filter((name) => name !== 'index.html' && name !== 'sw.js').map((name) => `${name}?v=${build}`)];
  return page.evaluate(`(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || registration.installing || registration.waiting) return false;
      if (!(await caches.has('tank-${build}'))) return false;
      const cache = await caches.open('tank-${build}');
      const files = ${JSON.stringify(files)};
      return (await Promise.all(files.map((file) => cache.match(file)))).every(Boolean);
    })()`);
}

async function settled(page, folder, build) {
  for (let tries = 0; !(await storedWhole(page, folder, build)); ++tries) {
    assert.ok(tries < 150, `build ${build} never stored whole`);
    await pause(100);
  }
}


// Guards the update: the visit after a new build is on the host runs the new build, every file of
// it, the next ones too (online and offline, from the new build's store), and no visit mixes the
// files of two builds.
test("a new build is taken whole at the next visit", async () => {
  const {a, b} = twoBuilds();
  const site = await Site.start({folder: a});
  try {
    await withBrowser({}, async (browser) => {
      const page = await open(browser, site);
      assert.equal((await visit(page, site.url())).build, buildOf(a), 'the first visit');
      await controlled(page);
      await settled(page, a, buildOf(a));
      site.folder = b;
      const second = await visit(page, site.url());
      assert.equal(second.build, buildOf(b), 'the visit after the update');
      const script = second.files.find((request) => new URL(request.url).pathname === '/start.js');
      assert.ok(script, 'start.js asked for');
      assert.ok(await page.evaluate(`fetch(${JSON.stringify(script.url)}).then((answer) => answer.text())
          .then((text) => text.endsWith('// build B\\n'))`), "build B's start.js");
      await settled(page, b, buildOf(b));
      assert.equal((await visit(page, site.url('?again'))).build, buildOf(b), 'the next visit');
      await goOffline(page, site);
      const offline = await visit(page, site.url('?offline'));
      assert.equal(offline.build, buildOf(b), 'offline');
      assert.ok(offline.files.every((request) => request.fromServiceWorker && request.status === 200),
                JSON.stringify(offline.files));
      assert.deepEqual(page.escaped, []);
    });
  } finally {
    await site.close();
  }
});

// Guards a failed update: when a new build cannot be stored whole (a file of it missing on the
// host), the build before it stays stored whole and serves every offline visit, never a file of
// the failed build.
test('an update that cannot be stored whole leaves the build before it whole', async () => {
  const {a, b} = twoBuilds();
  fs.rmSync(path.join(b, 'tank.wasm'));
  const site = await Site.start({folder: a});
  try {
    await withBrowser({}, async (browser) => {
      const page = await open(browser, site);
      await visit(page, site.url());
      await controlled(page);
      await settled(page, a, buildOf(a));
      site.folder = b;
      // The host's page of build B cannot start without its program; what it loads is B's alone.
      const broken = await visit(page, site.url(), {shows: false});
      assert.equal(broken.build, buildOf(b));
      // B's worker gives up; A's stays, its store whole, and nothing of B's is kept.
      await page.waitFor(`navigator.serviceWorker.getRegistration()
          .then((registration) => !registration.installing && !registration.waiting)`, 15000);
      await settled(page, a, buildOf(a));
      assert.equal(await page.evaluate(`caches.has('tank-${buildOf(b)}')`), false, "build B's store");
      await goOffline(page, site);
      const offline = await visit(page, site.url('?offline'));
      assert.equal(offline.build, buildOf(a), 'offline after the failed update');
      assert.ok(offline.files.every((request) => request.fromServiceWorker && request.status === 200),
                JSON.stringify(offline.files));
    });
  } finally {
    await site.close();
  }
});
