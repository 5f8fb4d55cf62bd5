// What the game draws reaches the canvas exactly: fills in their colour, pictures pixel for
// pixel, and nothing outside the damaged region.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pixelAt} = require('./driver/probe_page');
const {patternPicture, patternPixel, rgbNumber} = require('./driver/pictures');

const browser = useBrowser();

const kBefore = [10, 20, 30];
const kAfter = [200, 100, 50];

// How many pixels of an image differ from what `want(x, y)` says, and the first of them.
function differences(image, want) {
  let count = 0;
  let first;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      const shown = pixelAt(image, x, y);
      const wanted = want(x, y);
      if (shown.some((value, i) => value !== wanted[i])) {
        if (count++ === 0) first = {x, y, shown, wanted};
      }
    }
  }
  return count === 0 ? {count} : {count, first};
}

function inside(box, x, y) {
  return x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3];
}

// The region of each repaint, as the form was handed it.
async function paintedRegions(page) {
  return (await page.lines('paint')).map((line) => {
    const numbers = line.split(' ').slice(1).map(Number);
    return Array.from({length: numbers.length / 4}, (_, i) => numbers.slice(4 * i, 4 * i + 4));
  });
}

// A window painted all over in kBefore, then asked to paint in kAfter with the picture's part
// `source` at `at`.
async function paintedWindow(picture, at, source) {
  const page = await browser.open();
  await page.call('probe_open', null);
  await page.call('probe_background', null, rgbNumber(kBefore));
  await page.call('probe_invalidate_all', null);
  await page.call('probe_background', null, rgbNumber(kAfter));
  await page.call('probe_picture', null, picture.rgb, picture.width, picture.height);
  await page.call('probe_place_picture', null, ...at, ...source);
  await page.clearLog();
  return page;
}

// Guards the repaint's cut and its pixels: inside the damaged region the fill's colour and the
// picture's part exactly where asked, outside it what was there; the region handed to the form
// is the damage, cut at the client area, overlapping rectangles as the one around them.
test('a repaint draws exactly the damaged region, the picture pixel for pixel', async () => {
  const picture = patternPicture(64, 48);
  const at = [100, 80];
  const source = [8, 4, 40, 30];
  const cases = [
    {name: 'two apart', damage: [[90, 70, 30, 20], [125, 95, 40, 40]],
     region: [[90, 70, 30, 20], [125, 95, 40, 40]]},
    {name: 'two overlapping', damage: [[95, 75, 20, 20], [105, 85, 20, 20]],
     region: [[95, 75, 30, 30]]},
    {name: 'past the top left corner', damage: [[-10, -20, 30, 40]], region: [[0, 0, 20, 20]]},
    {name: 'the picture and more', damage: [[99, 79, 42, 32]], region: [[99, 79, 42, 32]]},
  ];
  for (const c of cases) {
    const page = await paintedWindow(picture, at, source);
    for (const box of c.damage) await page.call('probe_invalidate', null, ...box);
    await page.call('probe_repaint', null);
    assert.deepEqual(await paintedRegions(page), [c.region], c.name);
    const shown = await page.pixels(0, 0, 200, 160);
    assert.deepEqual(differences(shown, (x, y) => {
      const damaged = c.region.some((box) => inside(box, x, y));
      const onPicture = inside([...at, source[2], source[3]], x, y);
      return !damaged ? kBefore
             : onPicture ? patternPixel(source[0] + x - at[0], source[1] + y - at[1])
             : kAfter;
    }), {count: 0}, c.name);
  }
});

// Guards a picture without pixels, which a canvas cannot be made of: it is made and drawn
// without a fault, and draws nothing.
test('a picture without pixels draws nothing', async () => {
  const page = await paintedWindow({width: 0, height: 0, rgb: new Uint8Array(0)}, [10, 10],
                                   [0, 0, 0, 0]);
  await page.call('probe_invalidate', null, 0, 0, 40, 40);
  await page.call('probe_repaint', null);
  const shown = await page.pixels(0, 0, 40, 40);
  assert.deepEqual(differences(shown, () => kAfter), {count: 0});
});

// Guards the bars' room: damage over a shown bar is cut at the client area, so the form never
// draws over the bars.
test('damage under a shown bar is cut at the client area', async () => {
  const page = await paintedWindow(patternPicture(4, 4), [0, 0], [0, 0, 4, 4]);
  await page.call('probe_bars', null, 1, 500, 300, 1, 500, 300, 8);
  const [width, height] = (await page.state()).client;
  await page.clearLog();
  await page.call('probe_invalidate', null, width - 10, height - 10, 50, 50);
  await page.call('probe_repaint', null);
  assert.deepEqual(await paintedRegions(page), [[[width - 10, height - 10, 10, 10]]]);
});

// Guards the first picture: the real form, started as the program starts it, is drawn as soon as
// the page shows it, before any event (the player sees the tank without pressing a key).
test('the form is drawn once shown, with no event', async () => {
  const page = await browser.open();
  assert.equal(await page.call('probe_start_form', 'number'), 1);
  const background = await page.evaluate('probeDriver.systemColour("ButtonFace")');
  await page.frames(2);
  const [width, height] = await page.canvasSize();
  const shown = await page.pixels(0, 0, width, height);
  assert.deepEqual(pixelAt(shown, width - 1, height - 1), background, 'the background');
  let tank = 0;
  for (let y = 0; y < 120; ++y) {
    for (let x = 0; x < 100; ++x) {
      if (pixelAt(shown, x, y).some((value, i) => value !== background[i])) ++tank;
    }
  }
  assert.ok(tank > 100, `${tank} pixels of the tank near the top left corner`);
});
