// An exception thrown while the page hands an event to the program never escapes into the
// browser's console: the error box shows it with the application's title, and the page goes on.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pixelAt} = require('./driver/probe_page');
const {rgbNumber} = require('./driver/pictures');

const browser = useBrowser();

const kW = {key: 'w', code: 'KeyW', keyCode: 87, text: 'w'};

async function resizeWindow(page, width) {
  await page.setWindowBounds({width, height: 700});
  await page.waitFor(`window.probeLog.some((entry) => entry.line.startsWith('resized'))`);
}

// Guards every way into the program: whatever a handler throws (a standard exception or anything
// else) is caught where the page delivered the event, shown in the error box with the title as
// caption, and nothing reaches the console (the fixture checks that after each test).
test('what a handler throws shows in the error box and escapes nowhere', async () => {
  const cases = [
    {handler: 'key', standard: true, act: (page) => page.press(kW)},
    {handler: 'key', standard: false, act: (page) => page.press(kW)},
    {handler: 'tick', standard: true, act: async (page) => {
      await page.call('probe_timer_start', 'number', 10);
      await page.waitFor(`window.probeLog.some((entry) => entry.line === 'tick 0 1')`);
    }},
    {handler: 'scroll', standard: true, act: async (page) => {
      const [width, height] = await page.canvasSize();
      await page.click(width - 5, height - 25);
    }},
    {handler: 'resize', standard: true, act: (page) => resizeWindow(page, 800)},
    {handler: 'paint', standard: true, act: (page) => resizeWindow(page, 900)},
  ];
  for (const c of cases) {
    const name = `${c.handler} (${c.standard ? 'standard' : 'other'})`;
    const page = await browser.open();
    await page.call('probe_open', null);
    await page.call('probe_bars', null, 1, 400, 300, 1, 600, 200, 8);
    await page.call('probe_throw_in', null, c.handler, c.standard ? 1 : 0);
    await c.act(page);
    await page.waitFor('document.getElementById("error-box").open');
    const box = await page.errorBox();
    assert.deepEqual({open: box.open, title: box.title, message: box.message}, {
      open: true,
      title: await page.evaluate('document.title'),
      message: c.standard ? `thrown by the ${c.handler} handler` : 'unexpected error',
    }, name);
    await page.clickElement('error-ok');
    await page.clearLog();
    await page.press(kW);
    assert.deepEqual(await page.lines('char'), ['char 119'], `${name}: a key after the box`);
    await page.close();
  }
});

// Guards the canvas after a repaint that threw: the cut to the damaged region ends with it, so
// that the next repaint draws all it is asked to.
test('a repaint that threw leaves the canvas whole for the next', async () => {
  const page = await browser.open();
  await page.call('probe_background', null, rgbNumber([30, 60, 90]));
  await page.call('probe_open', null);
  await page.call('probe_throw_in', null, 'paint', 1);
  await page.call('probe_background', null, rgbNumber([200, 10, 10]));
  await resizeWindow(page, 700);
  await page.waitFor('document.getElementById("error-box").open');
  await page.clickElement('error-ok');
  await page.call('probe_background', null, rgbNumber([10, 200, 10]));
  await page.call('probe_invalidate_all', null);
  const [width, height] = await page.canvasSize();
  const corners = [[0, 0], [width - 1, 0], [0, height - 1], [width - 1, height - 1]];
  for (const [x, y] of corners) {
    assert.deepEqual(pixelAt(await page.pixels(x, y, 1, 1), 0, 0), [10, 200, 10],
                     `pixel ${x}, ${y}`);
  }
});
