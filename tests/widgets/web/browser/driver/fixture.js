// One browser (of the engine CTest names) and one site for the tests of a file (or of a
// `describe`), a fresh tab for each test; nothing may escape into the browser's console
// meanwhile. The site is the probe's page and a tab a ProbePage unless `folder` and `Page` say
// otherwise (the app's tests: the built site).
'use strict';
const assert = require('node:assert/strict');
const {before, after, afterEach} = require('node:test');
const {launch} = require('./engine');
const {ProbePage} = require('./probe_page');
const {Site} = require('./site');

function useBrowser(options = {}, {Page = ProbePage, folder} = {}) {
  const context = {browser: null, site: null, pages: []};
  before(async () => {
    context.site = await Site.start({folder});
    context.browser = await launch(options);
  });
  after(async () => {
    if (context.browser) await context.browser.close();
    if (context.site) await context.site.close();
  });
  afterEach(async () => {
    const pages = context.pages.splice(0);
    for (const page of pages) await page.close();
    for (const page of pages) {
      assert.deepEqual(page.escaped, [], 'what escaped into the console');
    }
  });
  return {
    // A tab; `pageOptions` as Page.open takes them.
    async open(pageOptions = {}) {
      const page = await Page.open(context.browser, context.site, pageOptions);
      context.pages.push(page);
      return page;
    },
    get site() { return context.site; },
    get browser() { return context.browser; },
  };
}

module.exports = {useBrowser};
