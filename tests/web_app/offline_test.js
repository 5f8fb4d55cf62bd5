// The game with no network, once the page has been visited.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useApp, controlled, goOffline} = require('./driver/app');

const app = useApp();


// Guards the offline start: a new navigation with no network, to the page, to the page with a
// query and to the site's root, shows the stored game (never the browser's error page), which
// draws as online and takes keys.
test('after one visit the game starts and plays offline', async () => {
  const page = await app.open({query: '?TANK_TRACE=1'});
  await controlled(page);
  const build = await page.build();
  const online = await page.tankCorner();
  await page.type('w');
  const moved = await page.tankCorner();
  const {origin} = app.site;
  await goOffline(page, app.site);
  for (const where of [app.site.url(), app.site.url('?TANK_TRACE=1&from=home'), `${origin}/`]) {
    await page.visit(where);
    assert.equal(await page.evaluate('location.href'), where, 'the page shown');
    assert.equal(await page.build(), build, where);
    assert.ok((await page.tankCorner()).data.equals(online.data), `${where}: the first picture`);
    await page.type('w');
    assert.ok((await page.tankCorner()).data.equals(moved.data), `${where}: the tank after w`);
    if (where.includes('TANK_TRACE')) assert.deepEqual(await page.lines('key'), ['key 119'], where);
  }
  // The trace, a test's hook, cannot reach its server offline; the browser says so, and that is all.
  page.escaped = page.escaped.filter((entry) => !/^network: .*ERR_(INTERNET_DISCONNECTED|CONNECTION_REFUSED) .*\/trace$/.test(entry));
});
