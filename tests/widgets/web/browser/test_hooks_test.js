// The page's test hooks: the TANK_ names of its address become the program's environment, and
// with TANK_TRACE the program's trace comes back to the page's server, in order, whole lines.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const browser = useBrowser();

// Guards the hooks' names and values: only TANK_ names in capitals, values decoded as the
// address gives them, TANK_TRACE turned to the program's standard output.
test("the address's TANK_ names become the environment", async () => {
  const page = await browser.open({
    query: '?TANK_TEST_ONE=1&TANK_TEST_TWO=a%20b%3Dc&OTHER=x&tank_lower=y&TANK_TRACE=1',
  });
  const cases = [
    {name: 'TANK_TEST_ONE', value: '=1'},
    {name: 'TANK_TEST_TWO', value: '=a b=c'},
    {name: 'TANK_TRACE', value: '=-'},
    {name: 'OTHER', value: ''},
    {name: 'tank_lower', value: ''},
    {name: 'TANK_TEST_THREE', value: ''},
  ];
  for (const c of cases) {
    assert.equal(await page.call('probe_environment', 'string', c.name), c.value, c.name);
  }
});

// The trace as the server has it: every body whole lines, and the lines in order.
function traceLines(site) {
  for (const body of site.trace) {
    assert.ok(body.endsWith('\n'), `a body of part of a line: ${JSON.stringify(body)}`);
  }
  return site.trace.join('').split('\n').slice(0, -1);
}

// Guards the trace's way back: the real form's trace lines reach the server in the order they
// were written, one request at a time, the lines written meanwhile gathered into the next, none
// lost, however slowly the server answers.
test('the trace comes back to the server in order', async () => {
  browser.site.trace.length = 0;
  browser.site.traceInFlight.most = 0;
  browser.site.traceAnswerDelay = 100;
  const page = await browser.open({query: '?TANK_TRACE=1'});
  assert.equal(await page.call('probe_start_form', 'number'), 1);
  const keys = ['w', 'a', 's', 'd', 'w', 'w', 'a', 'd'];
  for (const key of keys) {
    await page.tab.key({key, text: key});
  }
  const want = keys.map((key) => `key ${key.charCodeAt(0)}`);
  const end = Date.now() + 5000;
  while (traceLines(browser.site).filter((line) => line.startsWith('key')).length < keys.length &&
         Date.now() < end) {
    await pause(20);
  }
  browser.site.traceAnswerDelay = 0;
  const lines = traceLines(browser.site);
  assert.equal(lines[0], 'create');
  assert.deepEqual(lines.filter((line) => line.startsWith('key')), want);
  assert.equal(browser.site.traceInFlight.most, 1, 'requests open at once');
  assert.ok(browser.site.trace.length < lines.length,
            'lines written during a request waited for it');
});

// Guards the page without the hook: nothing is sent anywhere.
test('without TANK_TRACE nothing is sent', async () => {
  browser.site.trace.length = 0;
  const page = await browser.open();
  assert.equal(await page.call('probe_start_form', 'number'), 1);
  await page.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
  await pause(300);
  assert.deepEqual(browser.site.trace, []);
});
