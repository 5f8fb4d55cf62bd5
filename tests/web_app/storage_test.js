// A browser that keeps nothing for the page: the game plays all the same, only not offline, and
// the page says nothing about it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {Site} = require('../widgets/web/browser/driver/site');
const {GamePage, pause} = require('./driver/game_page');
const {notInWebKit} = require('../widgets/web/browser/driver/engine');
const {builtSite, scratch, withBrowser} = require('./driver/app');

// A copy of the site whose host left out the service worker's script.
function siteWithoutWorker() {
  const folder = path.join(scratch(), 'site');
  fs.cpSync(builtSite(), folder, {recursive: true});
  fs.rmSync(path.join(folder, 'sw.js'));
  return folder;
}

const cases = [
  {name: 'site data blocked by the player',
   browser: {preferences: {profile: {default_content_setting_values: {cookies: 2}}}},
   skip: notInWebKit("blocks site data through Chromium's profile")},
  {name: 'storage full', beforeLoad: (tab, site) =>
    tab.send('Storage.overrideQuotaForOrigin', {origin: site.origin, quotaSize: 1}),
   skip: notInWebKit("fills the storage through DevTools' quota override")},
  // The browser's own note of the missing script, in its developer tools, is all.
  {name: 'no service worker on the host', folder: siteWithoutWorker,
   browserNote: /^network: A bad HTTP response code \(404\) was received when fetching the script/},
];

// Guards the page where storage is off, full or the worker missing: the first visit and the next
// both start the game, keys reach it and it fires, and no note, error box or console message
// appears.
for (const c of cases) {
  test(`the game plays with ${c.name}`, {skip: c.skip}, async () => {
    const site = await Site.start({folder: c.folder ? c.folder() : builtSite()});
    try {
      await withBrowser(c.browser ?? {}, async (browser) => {
        const page = await GamePage.open(browser, site, {
          query: '?TANK_TRACE=1',
          beforeLoad: c.beforeLoad && ((tab) => c.beforeLoad(tab, site)),
        });
        for (const visit of ['first', 'next']) {
          if (visit === 'next') await page.visit(site.url('?TANK_TRACE=1'));
          await page.type('d');
          await page.type(' ');
          await page.waitFor(`tankLines.filter((entry) => entry.line === 'tick Tdesno').length >= 10`);
          assert.deepEqual(await page.lines('key'), ['key 100', 'key 32'], visit);
          assert.deepEqual(await page.evaluate(`[document.getElementById('needs').hidden,
              document.getElementById('error-box').open, document.getElementById('focus-note').hidden]`),
                           [true, false, true], `${visit}: the needs note, the error box, the focus note`);
        }
        // Whatever the worker tried has ended by now; it never took the page over.
        await pause(1000);
        assert.equal(await page.evaluate('!!(navigator.serviceWorker && navigator.serviceWorker.controller)'),
                     false, 'a worker took the page over');
        assert.deepEqual(page.escaped.filter((entry) => !c.browserNote?.test(entry)), []);
      });
    } finally {
      await site.close();
    }
  });
}
