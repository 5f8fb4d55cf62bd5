// The page at the screen densities players have: one canvas pixel per device pixel, the
// density reported as the desktops report it, the bars as thick as a desktop's there.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {notInWebKit} = require('./driver/engine');
const {useBrowser} = require('./driver/fixture');
const {pixelAt} = require('./driver/probe_page');
const {patternPicture, patternPixel, rgbNumber} = require('./driver/pictures');

const cases = [
  {density: 1, pixelsPerInch: 96, barThickness: 17},
  {density: 1.25, pixelsPerInch: 120, barThickness: 21},
  {density: 2, pixelsPerInch: 192, barThickness: 34},
];

// GTK 3 scales a window by whole numbers only (GDK_SCALE).
function fractional(density) {
  return !Number.isInteger(density) && notInWebKit('GTK 3 has no fractional density');
}

for (const c of cases) {
  describe(`at ${c.density} device pixels per CSS pixel`, {skip: fractional(c.density)}, () => {
    const browser = useBrowser({density: c.density});

    // Guards the density: 96 pixels per inch times the browser's ratio, as Windows reports 120
    // at 125 %, and the bars' thickness scaled with it.
    test('reports the density and scales the bars as a desktop does', async () => {
      const page = await browser.open();
      assert.equal(page.density, c.density);
      await page.call('probe_open', null);
      const state = await page.state();
      assert.equal(state.pixelsPerInch, c.pixelsPerInch);
      assert.deepEqual(state.barThickness, [c.barThickness, c.barThickness]);
    });

    // Guards the canvas's backing store: as many pixels as the screen shows there, so that the
    // browser neither stretches nor smooths what the game draws.
    test('has one canvas pixel per device pixel, and the screen shows them as drawn', async () => {
      const page = await browser.open();
      await page.call('probe_open', null);
      const [width, height] = await page.canvasSize();
      const state = await page.state();
      assert.deepEqual(state.room, [width, height], 'the window is the canvas');
      const picture = patternPicture(101, 77);
      await page.call('probe_background', null, rgbNumber([20, 200, 120]));
      await page.call('probe_picture', null, picture.rgb, picture.width, picture.height);
      await page.call('probe_place_picture', null, 3, 5, 0, 0, picture.width, picture.height);
      await page.call('probe_invalidate_all', null);
      const shot = await page.screenshot();
      assert.deepEqual([shot.width, shot.height], [width, height], 'the screen against the canvas');
      const drawn = await page.pixels(0, 0, width, height);
      const differs = shot.data.findIndex((value, i) => value !== drawn.data[i]);
      assert.equal(differs, -1, `the screen differs from the canvas at pixel ${differs >> 2}`);
      for (let y = 0; y < picture.height; ++y) {
        for (let x = 0; x < picture.width; ++x) {
          assert.deepEqual(pixelAt(shot, 3 + x, 5 + y), patternPixel(x, y),
                           `picture pixel ${x}, ${y}`);
        }
      }
    });
  });
}
