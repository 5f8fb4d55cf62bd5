// The page as an app that Chromium offers to install: its manifest and service worker.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {pause} = require('../widgets/web/browser/driver/probe_page');
const {useApp, controlled} = require('./driver/app');

const app = useApp();

// Guards the install offer: after one visit Chromium finds nothing missing (a manifest field, an
// icon, a service worker with a fetch handler) and the manifest parses without a complaint.
test('after one visit Chromium offers to install the page', async () => {
  const page = await app.open();
  await controlled(page);
  const {installabilityErrors} = await page.tab.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const {errors, data} = await page.tab.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.ok(manifest.name, 'the name');
  assert.equal(manifest.short_name, await page.evaluate('document.title'), 'the short name');
  assert.equal(manifest.display, 'standalone');
});

// Guards the manifest's addresses: the start page lies within the site and is the game, and both
// icons load as PNG pictures of the size they claim.
test("the manifest's start page and icons are the site's", async () => {
  const page = await app.open();
  const {url, data} = await page.tab.send('Page.getAppManifest');
  const manifest = JSON.parse(data);
  const start = new URL(manifest.start_url, url);
  const scope = new URL(manifest.scope ?? './', url);
  assert.equal(start.origin, app.site.origin);
  assert.ok(start.href.startsWith(scope.href), `${start} outside ${scope}`);
  assert.equal(await page.evaluate(`fetch(${JSON.stringify(start.href)})
      .then((answer) => answer.text()).then((text) => text.includes('id="playfield"'))`), true,
               'the start page is the game');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((each) => each.sizes === `${size}x${size}`);
    assert.ok(icon, `no icon of ${size} pixels`);
    assert.equal(icon.type, 'image/png');
    const where = new URL(icon.src, url);
    assert.equal(where.origin, app.site.origin);
    const loaded = await page.evaluate(`fetch(${JSON.stringify(where.href)})
        .then((answer) => answer.ok ? answer.blob() : Promise.reject(new Error(answer.status)))
        .then((blob) => createImageBitmap(blob))
        .then((picture) => [picture.width, picture.height])`);
    assert.deepEqual(loaded, [size, size], icon.src);
  }
});

// Guards the worker's route for posts: once the worker controls the page, the trace's posts (one a
// tick in a shell's flight) go from the browser straight to the network, so that a worker that
// only lets them pass is not woken for each.
test('a controlled page posts straight to the network, not through the worker', async () => {
  const page = await app.open({query: '?TANK_TRACE=1'});
  await controlled(page);
  const posts = [];
  page.tab.on((method, params) => {
    if (method === 'Network.responseReceived' && params.response.url.endsWith('/trace')) {
      posts.push(params.response);
    }
  });
  await page.tab.send('Network.enable');
  await page.type('w');
  for (const end = Date.now() + 5000; posts.length === 0 && Date.now() < end;) await pause(20);
  assert.ok(posts.length > 0, 'no post seen');
  for (const post of posts) {
    assert.equal(post.serviceWorkerRouterInfo?.matchedSourceType, 'network', JSON.stringify(post));
  }
});
