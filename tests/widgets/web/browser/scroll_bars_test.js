// The scroll bars that the page draws itself, worked with a real mouse and wheel: where they
// stand, what an arrow, the trough, the thumb and the wheel do to the view, at the densities
// where a pointer's CSS pixels and the canvas's pixels differ.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {notInWebKit} = require('./driver/engine');
const {useBrowser} = require('./driver/fixture');
const {pixelAt, pause} = require('./driver/probe_page');
const {rgbNumber} = require('./driver/pictures');

const kPlayfield = [90, 160, 90];
const kTrough = [0xf0, 0xf0, 0xf0];
const kThumb = [0xcd, 0xcd, 0xcd];
const kPressed = [0x60, 0x60, 0x60];
const kLine = 8;
const kRanges = {horizontal: {maximum: 400, page: 300}, vertical: {maximum: 600, page: 200}};

// Where a bar's parts lie along it, as a desktop lays them out: square arrows at the ends, the
// thumb as long as the page is against the whole range.
function layout(length, thickness, {maximum, page}, position) {
  const trough = length - 2 * thickness;
  const thumb = Math.max(Math.min(8, trough),
                         Math.min(trough, Math.floor(trough * page / (maximum + page))));
  const travel = trough - thumb;
  const thumbStart = thickness + Math.floor(travel * position / maximum);
  return {arrow: thickness, thumbStart, thumb, travel};
}

// A window with both bars shown, painted, its log emptied; the bars' geometry.
async function windowWithBars(browser) {
  const page = await browser.open();
  await page.call('probe_background', null, rgbNumber(kPlayfield));
  await page.call('probe_open', null);
  const {horizontal: h, vertical: v} = kRanges;
  await page.call('probe_bars', null, 1, h.maximum, h.page, 1, v.maximum, v.page, kLine);
  await page.clearLog();
  const state = await page.state();
  const [width, height] = state.room;
  const thickness = state.barThickness[0];
  const across = (start) => start + Math.floor(thickness / 2);
  return {
    page, width, height, thickness, client: state.client,
    // A point on the vertical bar `along` pixels from its top, and on the horizontal one.
    vertical: (along) => [across(width - thickness), along],
    horizontal: (along) => [along, across(height - thickness)],
    verticalLayout: (position) => layout(height - thickness, thickness, kRanges.vertical, position),
    horizontalLayout: (position) =>
        layout(width - thickness, thickness, kRanges.horizontal, position),
  };
}

for (const density of [1, 1.25]) {
  const skip = density !== 1 && notInWebKit('GTK 3 has no fractional density');
  describe(`at ${density} device pixels per CSS pixel`, {skip}, () => {
    const browser = useBrowser({density});

    // Guards the bars' place and look: at the right and bottom edges, a bar's thickness each,
    // the client area without them, the trough, the thumb where the position puts it, a glyph in
    // each arrow, and the playfield untouched beside them.
    test('the bars stand at the edges and show the range', async () => {
      const w = await windowWithBars(browser);
      assert.deepEqual(w.client, [w.width - w.thickness, w.height - w.thickness]);
      const shown = await w.page.pixels(0, 0, w.width, w.height);
      const v = w.verticalLayout(0);
      const h = w.horizontalLayout(0);
      const samples = [
        {name: 'playfield beside the vertical bar', at: [w.width - w.thickness - 1, 100],
         want: kPlayfield},
        {name: 'playfield above the horizontal bar', at: [100, w.height - w.thickness - 1],
         want: kPlayfield},
        {name: 'vertical thumb', at: w.vertical(v.thumbStart + v.thumb / 2), want: kThumb},
        {name: 'vertical trough', at: w.vertical(v.thumbStart + v.thumb + 5), want: kTrough},
        {name: 'horizontal thumb', at: w.horizontal(h.thumbStart + h.thumb / 2), want: kThumb},
        {name: 'horizontal trough', at: w.horizontal(h.thumbStart + h.thumb + 5), want: kTrough},
        {name: 'corner', at: [w.width - 1, w.height - 1], want: kTrough},
      ];
      for (const {name, at, want} of samples) {
        assert.deepEqual(pixelAt(shown, Math.floor(at[0]), Math.floor(at[1])), want, name);
      }
      const arrows = [
        {name: 'up', box: [w.width - w.thickness, 0]},
        {name: 'down', box: [w.width - w.thickness, w.height - 2 * w.thickness]},
        {name: 'left', box: [0, w.height - w.thickness]},
        {name: 'right', box: [w.width - 2 * w.thickness, w.height - w.thickness]},
      ];
      for (const {name, box} of arrows) {
        let glyph = 0;
        for (let y = 0; y < w.thickness; ++y) {
          for (let x = 0; x < w.thickness; ++x) {
            const pixel = pixelAt(shown, box[0] + x, box[1] + y);
            if (pixel.every((value, i) => value === kPressed[i])) ++glyph;
          }
        }
        assert.ok(glyph > 0, `no glyph in the ${name} arrow`);
      }
    });

    // Guards the bars drawn again where only their thumbs change: a range that grows a step at a
    // time (a shell flying off), and one that shrinks under a view paged down, leave bars that
    // look as the same bars drawn whole (once the horizontal one has gone and come back).
    test('bars whose thumbs change look as bars drawn whole', async () => {
      const w = await windowWithBars(browser);
      const bars = async () => Promise.all([
        w.page.pixels(0, w.height - w.thickness, w.width, w.thickness),
        w.page.pixels(w.width - w.thickness, 0, w.thickness, w.height)]);
      const {horizontal: h, vertical: v} = kRanges;
      const below = w.verticalLayout(0);
      await w.page.click(...w.vertical(below.thumbStart + below.thumb + 5).map(Math.floor));
      assert.deepEqual(await w.page.lines('scroll'), ['scroll v 200'], 'the view paged down');
      const ranges = (step) => [h.maximum + 10 * step, h.page, 1, v.maximum - 10 * step, v.page];
      for (let step = 1; step <= 30; ++step) {
        await w.page.call('probe_bars', null, 1, ...ranges(step), kLine);
      }
      const shown = await bars();
      await w.page.call('probe_bars', null, 0, ...ranges(30), kLine);
      await w.page.call('probe_bars', null, 1, ...ranges(30), kLine);
      const whole = await bars();
      assert.ok(shown[0].data.equals(whole[0].data), 'the horizontal bar');
      assert.ok(shown[1].data.equals(whole[1].data), 'the vertical bar');
    });

    // Guards the clicks: an arrow moves the view by the line step, the trough beside the thumb
    // by a page, and nothing past the ends.
    test('an arrow moves the view by the line step, the trough by a page', async () => {
      const w = await windowWithBars(browser);
      const v = w.verticalLayout(0);
      const steps = [
        {name: 'down arrow', at: w.vertical(w.height - w.thickness - w.thickness / 2),
         scrolls: ['scroll v 8']},
        {name: 'up arrow', at: w.vertical(w.thickness / 2), scrolls: ['scroll v 0']},
        {name: 'up arrow at the top', at: w.vertical(w.thickness / 2), scrolls: []},
        {name: 'right arrow', at: w.horizontal(w.width - w.thickness - w.thickness / 2),
         scrolls: ['scroll h 8']},
        {name: 'left arrow', at: w.horizontal(w.thickness / 2), scrolls: ['scroll h 0']},
        {name: 'trough below the thumb', at: w.vertical(v.thumbStart + v.thumb + 5),
         scrolls: ['scroll v 200']},
        {name: 'trough above the thumb', at: w.vertical(v.arrow + 2), scrolls: ['scroll v 0']},
        {name: 'playfield', at: [100, 100], scrolls: []},
      ];
      for (const step of steps) {
        await w.page.clearLog();
        await w.page.click(...step.at.map(Math.floor));
        assert.deepEqual(await w.page.lines('scroll'), step.scrolls, step.name);
      }
    });

    // Guards the thumb: dragged, it follows the pointer and the view stays; released, the view
    // goes to where the thumb stands, once.
    test('a dragged thumb moves the view only when it is let go', async () => {
      const w = await windowWithBars(browser);
      const v = w.verticalLayout(0);
      const grip = w.vertical(v.thumbStart + Math.floor(v.thumb / 2)).map(Math.floor);
      const moved = Math.floor(v.travel / 2);
      await w.page.mouse('mousePressed', ...grip);
      for (const step of [moved / 3, 2 * moved / 3, moved]) {
        await w.page.mouse('mouseMoved', grip[0], grip[1] + Math.floor(step));
      }
      await w.page.settle();
      assert.deepEqual(await w.page.lines('scroll'), [], 'the view moved during the drag');
      const dragged = await w.page.pixels(grip[0], grip[1] + moved, 1, 1);
      assert.deepEqual(pixelAt(dragged, 0, 0), kPressed, 'the thumb under the pointer');
      await w.page.mouse('mouseReleased', grip[0], grip[1] + moved);
      await w.page.settle();
      const scrolls = await w.page.lines('scroll');
      assert.equal(scrolls.length, 1, scrolls.join(', '));
      const position = Number(scrolls[0].split(' ')[2]);
      const expected = moved * kRanges.vertical.maximum / v.travel;
      assert.ok(Math.abs(position - expected) <= kRanges.vertical.maximum / v.travel + 1,
                `released at ${position}, the thumb stands for ${expected.toFixed(1)}`);
      assert.equal(w.verticalLayout(position).thumbStart, v.thumbStart + moved,
                   'the thumb stays where it was let go');
    });

    // Guards the wheel: over a bar three lines a notch, either way; over the playfield nothing,
    // as on the desktops.
    test('the wheel moves a bar it is over and nothing else', async () => {
      const w = await windowWithBars(browser);
      const turns = [
        {name: 'down over the vertical bar', at: w.vertical(100), deltaY: 100,
         scrolls: ['scroll v 24']},
        {name: 'up over the vertical bar', at: w.vertical(100), deltaY: -100,
         scrolls: ['scroll v 0']},
        {name: 'down over the horizontal bar', at: w.horizontal(100), deltaY: 100,
         scrolls: ['scroll h 24']},
        {name: 'two notches over the vertical arrow', at: w.vertical(2), deltaY: 100, notches: 2,
         scrolls: ['scroll v 24', 'scroll v 48']},
        {name: 'down over the playfield', at: [100, 100], deltaY: 100, scrolls: []},
      ];
      for (const turn of turns) {
        await w.page.clearLog();
        for (let notch = 0; notch < (turn.notches ?? 1); ++notch) {
          await w.page.wheel(...turn.at.map(Math.floor), turn.deltaY);
        }
        assert.deepEqual(await w.page.lines('scroll'), turn.scrolls, turn.name);
      }
    });

    // Guards a notch in every engine: three lines, whatever pixels the engine makes of it. The
    // events are the ones one notch of a real wheel gave each engine on X, given to the page
    // as they are (no browser's input can make another engine's).
    test('a notch is three lines as each engine reports it', async () => {
      const w = await windowWithBars(browser);
      const notches = [
        {name: 'Chromium', deltaY: 120, deltaMode: 0, wheelDeltaY: -120},
        {name: 'Firefox', deltaY: 114, deltaMode: 0, wheelDeltaY: -120},
        {name: 'WebKit', deltaY: 86, deltaMode: 0, wheelDeltaY: -120},
        {name: 'lines, with no wheelDelta', deltaY: 3, deltaMode: 1},
      ];
      let position = 0;
      for (const {name, ...notch} of notches) {
        await w.page.clearLog();
        const at = w.page.cssPoint(...w.vertical(100).map(Math.floor));
        await w.page.evaluate(`(() => {
            const notch = ${JSON.stringify(notch)};
            const event = new WheelEvent('wheel', {deltaY: notch.deltaY, deltaMode: notch.deltaMode,
                clientX: ${at.x}, clientY: ${at.y}, bubbles: true, cancelable: true});
            // An engine without the older delta (a constructed event has its own there).
            Object.defineProperty(event, 'wheelDeltaY', {value: notch.wheelDeltaY});
            Object.defineProperty(event, 'wheelDeltaX', {value: notch.wheelDeltaY && 0});
            document.getElementById('playfield').dispatchEvent(event);
            return 0;
          })()`);
        await w.page.settle();
        position += 3 * kLine;
        assert.deepEqual(await w.page.lines('scroll'), [`scroll v ${position}`], name);
      }
    });

    // Guards a held arrow: it repeats while held on the arrow, pauses while the pointer is off
    // it, and stops when let go.
    test('a held arrow repeats until it is let go', async () => {
      const w = await windowWithBars(browser);
      const arrow = w.vertical(w.height - w.thickness - w.thickness / 2).map(Math.floor);
      await w.page.mouse('mousePressed', ...arrow);
      await pause(800);
      const held = (await w.page.lines('scroll')).length;
      assert.ok(held >= 3, `${held} steps while held`);
      await w.page.mouse('mouseMoved', 100, 100);
      await pause(100);
      const away = (await w.page.lines('scroll')).length;
      await pause(300);
      assert.equal((await w.page.lines('scroll')).length, away,
                   'steps with the pointer off the arrow');
      await w.page.mouse('mouseReleased', 100, 100);
      await pause(300);
      assert.equal((await w.page.lines('scroll')).length, away, 'steps after the arrow was let go');
    });
  });
}
