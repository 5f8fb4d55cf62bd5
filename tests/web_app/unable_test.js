// A browser that cannot run the game: the page says in one sentence what it needs and starts
// nothing, never a blank page nor an error in the console.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {Site} = require('../widgets/web/browser/driver/site');
const {GamePage, pause} = require('./driver/game_page');
const {builtSite, withBrowser} = require('./driver/app');

const kNeedsWebAssembly = 'Tank needs a browser that runs WebAssembly: open this page in a ' +
                          'current Chromium, Firefox, Safari or Edge.';

const cases = [
  {name: 'without WebAssembly', before: 'delete window.WebAssembly;'},
  // As in a browser older than the error box's modal dialog (Firefox 98, Safari 15.4).
  {name: 'without a modal dialog', before: 'delete window.HTMLDialogElement;'},
];

for (const c of cases) {
  test(`a browser ${c.name} is told what the page needs`, async () => {
    const site = await Site.start({folder: builtSite()});
    try {
      await withBrowser({}, async (browser) => {
        const page = await GamePage.open(browser, site, {
          shows: false,
          beforeLoad: (tab) => tab.addInitScript(c.before, site),
        });
        // Long enough for a program that was wrongly loaded to have started.
        await pause(1000);
        assert.deepEqual(await page.evaluate(`[document.getElementById('needs').hidden,
            document.getElementById('needs').textContent,
            getComputedStyle(document.getElementById('playfield')).visibility,
            !!document.querySelector('script[src*="tank.js"]')]`),
                         [false, kNeedsWebAssembly, 'hidden', false],
                         'the note shown, its sentence, the playfield, the program loaded');
        // Chromium's note that the program it was told to fetch early went unused is the browser's.
        assert.deepEqual(page.escaped.filter((entry) => !/preload/.test(entry)), []);
      });
    } finally {
      await site.close();
    }
  });
}
