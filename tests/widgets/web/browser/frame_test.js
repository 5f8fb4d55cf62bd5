// The window's frame in a browser: the browser window's outer frame as the page can read it, in
// device pixels, read again before a key and when the page learns its window changed (a browser
// window's move has no event), and the canvas following the window's size.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {notInWebKit} = require('./driver/engine');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const kW = {key: 'w', code: 'KeyW', keyCode: 87, text: 'w'};

// The outer frame as the page reads it, in device pixels.
function outerFrame(page) {
  return page.evaluate(`[screenX, screenY, outerWidth, outerHeight]
      .map((value) => Math.round(value * devicePixelRatio))`);
}

function moveWindow(page, bounds) {
  return page.setWindowBounds(bounds);
}

function frameLine(frame) {
  return `frame ${frame.join(' ')}`;
}

for (const density of [1, 1.25]) {
  const skip = density !== 1 && notInWebKit('GTK 3 has no fractional density');
  describe(`at ${density} device pixels per CSS pixel`, {skip}, () => {
    const browser = useBrowser({density});

    // Guards the frame at the show: the browser window's, in device pixels.
    test('the frame is the browser window, from the show on', async () => {
      const page = await browser.open();
      await moveWindow(page, {left: 40, top: 60, width: 900, height: 700});
      await page.call('probe_open', null);
      assert.deepEqual(await page.lines('frame'), [frameLine(await outerFrame(page))]);
    });

    // Guards where the frame is read: moved with no event, the window's new frame reaches the
    // form before a key, and when the page is given the focus or shown again; a tick, a click or
    // the wheel on a bar reads nothing (in WebKit each read is a call to the browser's process).
    test('a key reads the moved frame first, a tick never', async () => {
      const page = await browser.open();
      await page.call('probe_open', null);
      const [width, height] = await page.canvasSize();
      await page.call('probe_bars', null, 1, 400, 300, 1, 600, 200, 8);
      const thickness = (await page.state()).barThickness[0];
      const handlers = [
        {name: 'tick', reads: false, act: async () => {
          const timer = await page.call('probe_timer_start', 'number', 10);
          await page.waitFor(`window.probeLog.some((entry) => entry.line === 'tick ${timer} 1')`);
          await page.call('probe_timer_stop', null, timer);
        }, first: 'tick'},
        {name: 'click on a bar', reads: false,
         act: () => page.click(width - 5, height - thickness - 5), first: 'scroll v 8'},
        {name: 'wheel over a bar', reads: false, act: () => page.wheel(width - 5, 100, 100),
         first: 'scroll v 32'},
        {name: 'key', reads: true, act: () => page.press(kW), first: 'char 119'},
        {name: 'focus', reads: true,
         act: () => page.evaluate('window.dispatchEvent(new FocusEvent("focus")); 0')},
        {name: 'shown again', reads: true,
         act: () => page.evaluate('document.dispatchEvent(new Event("visibilitychange")); 0')},
      ];
      // Places whole in CSS pixels at both densities, so that a move resizes nothing.
      let left = 40;
      for (const handler of handlers) {
        left += 40;
        await page.clearLog();
        await moveWindow(page, {left, top: left / 2});
        await pause(100);
        assert.deepEqual(await page.lines(), [],
                         `${handler.name}: the move itself brought an event`);
        await handler.act();
        await page.settle();
        // The probe's own note of a timer's start is no handler.
        const lines = (await page.lines()).filter((line) => !line.startsWith('start'));
        const frames = lines.filter((line) => line.startsWith('frame'));
        if (!handler.reads) {
          assert.deepEqual(frames, [], `${handler.name}: ${lines.join(', ')}`);
          assert.ok(lines[0].startsWith(handler.first), `${handler.name}: ${lines.join(', ')}`);
          continue;
        }
        assert.deepEqual(frames, [frameLine(await outerFrame(page))], handler.name);
        assert.equal(lines[0], frames[0], `${handler.name}: ${lines.join(', ')}`);
        if (handler.first) {
          assert.ok(lines[1].startsWith(handler.first), `${handler.name}: ${lines.join(', ')}`);
        }
      }
    });

    // Guards the window's size: the canvas follows the browser window, one canvas pixel per device
    // pixel still, the form is told the new client size and the whole area is painted again.
    test('a resized window resizes the canvas and repaints it all', async () => {
      const page = await browser.open();
      await page.call('probe_open', null);
      await page.clearLog();
      await moveWindow(page, {width: 700, height: 500});
      await page.waitFor(`window.probeLog.some((entry) => entry.line.startsWith('resized'))`);
      await page.settle();
      const [width, height] = await page.canvasSize();
      const shot = await page.screenshot();
      assert.deepEqual([width, height], [shot.width, shot.height], 'the canvas against the screen');
      const lines = await page.lines();
      assert.ok(lines.includes(`resized ${width} ${height}`), lines.join(', '));
      assert.ok(lines.includes(`paint 0 0 ${width} ${height}`), lines.join(', '));
      assert.deepEqual((await page.state()).room, [width, height]);
    });

    // Guards the real form on the page: its Left, Top, Width and Height are the browser window's.
    test("the form's Left, Top, Width and Height are the browser window's", async () => {
      const page = await browser.open();
      await moveWindow(page, {left: 60, top: 30, width: 1000, height: 720});
      assert.equal(await page.call('probe_start_form', 'number'), 1);
      assert.deepEqual((await page.state()).form, await outerFrame(page));
    });
  });
}
