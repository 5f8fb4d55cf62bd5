// The error box in a real browser: a modal dialog with the caption and the message, one after
// the other when there are several, the game's ticks going on under it, the keyboard and the
// mouse held from the game until OK gives them back.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const browser = useBrowser();

const kW = {key: 'w', code: 'KeyW', keyCode: 87, text: 'w'};
const kEnter = {key: 'Enter', code: 'Enter', keyCode: 13, text: '\r'};
const kEscape = {key: 'Escape', code: 'Escape', keyCode: 27};

async function openWindow() {
  const page = await browser.open();
  await page.call('probe_open', null);
  await page.clearLog();
  return page;
}

// Guards the box and its queue: the caption and the message of each box, the second shown when
// the first is answered, OK holding the keyboard meanwhile (no key reaches the game), and the
// keyboard back with the game once the last is closed.
test('boxes show one after the other and hold the keyboard until the last is closed', async () => {
  const page = await openWindow();
  await page.call('probe_error_box', null, 'First caption', 'The first message');
  await page.call('probe_error_box', null, 'Second caption', 'The second message');
  assert.deepEqual(await page.errorBox(), {
    open: true, title: 'First caption', message: 'The first message', focus: 'error-ok',
  });
  await page.press(kW);
  await page.clickElement('error-ok');
  assert.deepEqual(await page.errorBox(), {
    open: true, title: 'Second caption', message: 'The second message', focus: 'error-ok',
  });
  await page.press(kW);
  await page.press(kEnter);
  assert.deepEqual(await page.errorBox(), {
    open: false, title: 'Second caption', message: 'The second message', focus: 'playfield',
  });
  assert.deepEqual(await page.lines('char'), [], 'keys that reached the game while a box was open');
  await page.press(kW);
  assert.deepEqual(await page.lines('char'), ['char 119']);
});

// Guards Escape on the box: it closes it, as the desktops' boxes close, and reaches the game no
// more than any other key while the box is open.
test('Escape closes the box without reaching the game', async () => {
  const page = await openWindow();
  await page.call('probe_error_box', null, 'Caption', 'Message');
  await page.press(kEscape);
  assert.equal((await page.errorBox()).open, false);
  assert.equal((await page.errorBox()).focus, 'playfield');
  assert.deepEqual(await page.lines('char'), []);
});

// Guards the game under the box: its ticks go on at their rate, as under a desktop's box.
test('ticks go on while the box is open', async () => {
  const page = await openWindow();
  const timer = await page.call('probe_timer_start', 'number', 10);
  await page.call('probe_error_box', null, 'Caption', 'Message');
  const opened = await page.evaluate('performance.now()');
  await pause(1000);
  const ticks = (await page.log()).filter((entry) => entry.line.startsWith(`tick ${timer} `) &&
                                                     entry.at > opened);
  assert.equal((await page.errorBox()).open, true);
  assert.ok(ticks.length >= 50, `${ticks.length} ticks in a second under the box`);
});

// Guards the mouse under the box: the page behind it is inert, so no click or wheel works a bar.
test('the bars take no click and no wheel while the box is open', async () => {
  const page = await openWindow();
  await page.call('probe_bars', null, 1, 400, 300, 1, 600, 200, 8);
  const state = await page.state();
  const [width, height] = state.room;
  const thickness = state.barThickness[0];
  await page.call('probe_error_box', null, 'Caption', 'Message');
  const downArrow = [width - thickness + 5, height - thickness - 5];
  await page.click(...downArrow);
  await page.wheel(width - 5, 100, 100, {reaches: false});
  await pause(200);
  assert.deepEqual(await page.lines('scroll'), []);
  await page.clickElement('error-ok');
  await page.click(...downArrow);
  assert.deepEqual(await page.lines('scroll'), ['scroll v 8'], 'the bar once the box was closed');
});

// Guards the end of the program: quit closes the box and nothing reaches the program after it,
// neither a tick nor a key.
test('quit closes the box and ends every event', async () => {
  const page = await openWindow();
  await page.call('probe_timer_start', 'number', 10);
  await page.call('probe_error_box', null, 'Caption', 'Message');
  await page.call('probe_error_box', null, 'Caption', 'Another');
  await page.call('probe_quit', null);
  const ended = (await page.log()).length;
  await page.press(kW);
  await pause(200);
  assert.equal((await page.errorBox()).open, false);
  assert.deepEqual((await page.log()).slice(ended), []);
});
