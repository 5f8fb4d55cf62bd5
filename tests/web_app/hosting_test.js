// The page on another's host: it asks for nothing beyond its own origin, keeps nothing but its
// service worker's files, its content security policy holds without a complaint, and a host that
// falls short of what the page needs gets the game started or a plain sentence.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {Site} = require('../widgets/web/browser/driver/site');
const {GamePage, countUnlike, pause} = require('./driver/game_page');
const {engine, notInWebKit} = require('../widgets/web/browser/driver/engine');
const {builtSite, scratch, withBrowser, controlled} = require('./driver/app');

// Every request of the service workers the browser runs, as {url, method}.
async function recordWorkers(browser, into) {
  const workers = new Set();
  browser.listeners.add((message) => {
    if (message.method === 'Target.attachedToTarget' && !message.sessionId) {
      workers.add(message.params.sessionId);
      browser.send('Network.enable', {}, message.params.sessionId).catch(() => {});
      browser.send('Runtime.runIfWaitingForDebugger', {}, message.params.sessionId).catch(() => {});
    }
    if (message.method === 'Network.requestWillBeSent' && workers.has(message.sessionId)) {
      into.push({url: message.params.request.url, method: message.params.request.method});
    }
  });
  await browser.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true,
                                               flatten: true, filter: [{type: 'service_worker'}]});
}

function policyOf(page) {
  const policy = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  assert.ok(policy, 'the page has no content security policy');
  return new Map(policy[1].split(';').map((part) => part.trim().split(/\s+/))
      .filter((words) => words[0]).map(([name, ...values]) => [name, values]));
}

// Guards the policy itself: only the site's own files, no inline script or style, no eval, and
// WebAssembly's compilation allowed for scripts alone.
test('the content security policy allows only the site',
     {skip: notInWebKit('no browser in it: the Chromium run has it')}, () => {
  const policy = policyOf(fs.readFileSync(path.join(builtSite(), 'index.html'), 'utf8'));
  assert.deepEqual(policy.get('default-src'), ["'self'"]);
  for (const [name, values] of policy) {
    for (const forbidden of ["'unsafe-inline'", "'unsafe-eval'", '*', 'data:', 'blob:', 'http:', 'https:']) {
      assert.ok(!values.includes(forbidden), `${name} allows ${forbidden}`);
    }
    if (name !== 'script-src') assert.ok(!values.includes("'wasm-unsafe-eval'"), name);
  }
  assert.ok(policy.get('script-src').includes("'wasm-unsafe-eval'"), 'WebAssembly cannot start');
  assert.deepEqual(policy.get('object-src'), ["'none'"]);
});

// Guards the page in play, a first visit and one under its service worker: every request on the
// page's own origin (the worker's too), no cookie, no web storage or database, nothing kept but
// the worker and its cache, and no violation of the policy reported.
test('the page in play stays on its origin and keeps nothing but its files',
     {skip: notInWebKit("reads the workers' requests, the cookies, the storage and the policy's " +
                        'reports through DevTools')}, async () => {
  const site = await Site.start({folder: builtSite()});
  try {
    await withBrowser({}, async (browser) => {
      const workerRequests = [];
      await recordWorkers(browser, workerRequests);
      const issues = [];
      const page = await GamePage.open(browser, site, {record: false, requests: true, beforeLoad: async (tab) => {
        tab.on((method, params) => { if (method === 'Audits.issueAdded') issues.push(params.issue); });
        await tab.send('Audits.enable');
      }});
      await controlled(page);
      for (const visit of ['first', 'under the worker']) {
        if (visit !== 'first') await page.visit(site.url());
        const start = await page.tankCorner();
        for (const key of ['a', 'w', 'd', ' ']) await page.type(key);
        const after = await page.tankCorner();
        assert.ok(!after.data.equals(start.data), `${visit}: the keys moved nothing`);
        assert.ok(countUnlike(after, [239, 239, 239]) > 100, `${visit}: no tank drawn`);
        await pause(500);
      }
      const all = [...page.requests, ...workerRequests];
      assert.ok(workerRequests.length >= 8, `the worker's requests: ${JSON.stringify(workerRequests)}`);
      for (const request of all) assert.equal(new URL(request.url).origin, site.origin, request.url);
      assert.deepEqual(site.requests.filter((request) => request.headers.cookie), [], 'cookies sent');
      const {cookies} = await page.tab.send('Network.getCookies', {urls: [site.origin]});
      assert.deepEqual(cookies, []);
      assert.deepEqual(await page.evaluate(`(async () => [document.cookie, localStorage.length,
          sessionStorage.length, (await indexedDB.databases()).length])()`), ['', 0, 0, 0]);
      const {usageBreakdown} = await page.tab.send('Storage.getUsageAndQuota', {origin: site.origin});
      const used = usageBreakdown.filter((part) => part.usage > 0).map((part) => part.storageType).sort();
      assert.deepEqual(used, ['cache_storage', 'service_workers']);
      assert.deepEqual(issues.filter((issue) => issue.code === 'ContentSecurityPolicyIssue'), []);
      assert.deepEqual(page.escaped, []);
    });
  } finally {
    await site.close();
  }
});

// Guards a first visit's downloads: the worker keeps the files of the build the page has just
// loaded without having the host send any of them whole a second time (a file named with its
// build is that build's, wherever the browser holds it).
// WebKit's worker takes none of what the page has just loaded from the browser's cache: each file
// comes once for the page and once more for the worker.
const kSentForTheWorker = engine === 'webkit' ? 2 : 1;
test('a first visit has each file of the build sent whole once (in WebKit, once more for its ' +
     'worker)', async () => {
  const site = await Site.start({folder: builtSite()});
  try {
    await withBrowser({}, async (browser) => {
      const page = await GamePage.open(browser, site);
      await controlled(page);
      const sent = new Map();
      for (const request of site.requests) {
        if (request.method !== 'GET' || !request.query.includes('v=')) continue;
        if (request.headers['if-modified-since']) continue;
        sent.set(request.path, (sent.get(request.path) ?? 0) + 1);
      }
      assert.equal(sent.get('/tank.wasm'), kSentForTheWorker, 'the program');
      assert.deepEqual([...sent].filter(([, times]) => times > kSentForTheWorker), []);
    });
  } finally {
    await site.close();
  }
});

// Guards the program's way in on hosts that fall short: one that names the program's type wrongly
// (the browsers compile only application/wasm as it arrives) still has the game start, and one
// without the program has the page say so.
test('a host that sends the program as another type still has the game start', async () => {
  const site = await Site.start({folder: builtSite(), types: {'.wasm': 'application/octet-stream'}});
  try {
    await withBrowser({}, async (browser) => {
      const page = await GamePage.open(browser, site);
      assert.ok(countUnlike(await page.tankCorner(), [239, 239, 239]) > 100, 'no tank drawn');
      assert.deepEqual(page.escaped, []);
    });
  } finally {
    await site.close();
  }
});

test('a host without the program has the page say it could not be loaded', async () => {
  const folder = scratch();
  fs.cpSync(builtSite(), folder, {recursive: true});
  fs.rmSync(path.join(folder, 'tank.wasm'));
  const site = await Site.start({folder});
  try {
    await withBrowser({}, async (browser) => {
      const page = await GamePage.open(browser, site, {shows: false});
      await page.waitFor(`!document.getElementById('needs').hidden`, 5000);
      assert.deepEqual(await page.evaluate(`[document.getElementById('needs').textContent,
          getComputedStyle(document.getElementById('playfield')).visibility]`),
                       ['Tank could not be loaded: reload the page to try again.', 'hidden']);
    });
  } finally {
    await site.close();
  }
});
