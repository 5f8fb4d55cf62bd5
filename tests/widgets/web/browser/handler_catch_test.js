// Where a handler's error is caught: by the application's own handler round it, which writes it
// to the trace and shows the box, not by the page's entry point further out, which shows the box
// alone. An engine that hands the throw to the wrong `catch` shows the same box, so only the trace
// tells the two roads apart.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const browser = useBrowser();

const kSpace = {key: ' ', code: 'Space', keyCode: 32, text: ' '};
const kA = {key: 'a', code: 'KeyA', keyCode: 65, text: 'a'};
const kW = {key: 'w', code: 'KeyW', keyCode: 87, text: 'w'};

function traceLines() {
  return browser.site.trace.join('').split('\n').slice(0, -1);
}

function countOf(line) {
  return traceLines().filter((each) => each === line).length;
}

async function traceUntil(done, what) {
  const end = Date.now() + 10000;
  while (!done() && Date.now() < end) await pause(20);
  assert.ok(done(), `${what}; the trace: ${traceLines().slice(-8).join(', ')}`);
}

// Guards the key handler's error on the real form: with one system timer, a shot up takes it and
// a shot left finds none; the error reaches the application's catch (its trace line), the box
// names it, and the game goes on after OK.
test("a handler's error reaches the application's own catch", async () => {
  browser.site.trace.length = 0;
  const page = await browser.open({query: '?TANK_TEST_TIMER_POOL=1&TANK_TRACE=1'});
  assert.equal(await page.call('probe_start_form', 'number'), 1);
  await page.press(kSpace);
  await traceUntil(() => countOf('tick Tgore') >= 3, 'the shell fired up never flew');
  await page.press(kA);
  await page.press(kSpace);
  await page.waitFor('document.getElementById("error-box").open');
  assert.equal((await page.errorBox()).message, 'Not enough timers available');
  await traceUntil(() => countOf('error Not enough timers available') === 1,
                   'the error was caught outside the application\'s handler');
  await page.clickElement('error-ok');
  await page.press(kW);
  await traceUntil(() => countOf('key 119') === 1, 'a key after OK never reached the game');
  assert.equal(countOf('error Not enough timers available'), 1, 'errors in the trace');
});
