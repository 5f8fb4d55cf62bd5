// The page on phones and tablets as Chromium's device emulation makes them: the window is what the
// browser shows, clear of the notch, the rounded corners and the home indicator (the safe area's
// insets), upright and sideways and after a turn; a finger on the game is the game's alone; the
// Home Screen's icon of iOS.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {useApp} = require('./driver/app');
const {decodePng} = require('../widgets/web/browser/driver/png');
const {pause} = require('./driver/game_page');

const app = useApp();

// The scroll bars' thickness in CSS pixels, and the least room between the on-screen keys and
// what they must keep clear of (a line of the page's 14-pixel text).
const kBar = 17;
const kMargin = 14;

const kDevices = [
  {name: 'a phone upright: the notch above, the home indicator below', width: 390, height: 844,
   density: 3, insets: {top: 47, right: 0, bottom: 34, left: 0},
   orientation: {type: 'portraitPrimary', angle: 0}},
  {name: 'a phone sideways: the notch at a side, the home indicator below', width: 844, height: 390,
   density: 3, insets: {top: 0, right: 47, bottom: 21, left: 47},
   orientation: {type: 'landscapePrimary', angle: 90}},
  {name: 'a tablet: the status bar above, the home indicator below', width: 820, height: 1180,
   density: 2, insets: {top: 24, right: 0, bottom: 20, left: 0},
   orientation: {type: 'portraitPrimary', angle: 0}},
  {name: 'a touch screen with nothing in the way', width: 1024, height: 768, density: 1,
   insets: {top: 0, right: 0, bottom: 0, left: 0}, orientation: {type: 'landscapePrimary', angle: 0}},
];

function emulate({width, height, density, insets, orientation}) {
  return async (tab) => {
    await tab.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await tab.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: density, mobile: true, screenOrientation: orientation});
    await tab.send('Emulation.setSafeAreaInsetsOverride', {insets});
  };
}

// The part of the viewport that nothing of the device covers, in CSS pixels.
function safeArea({width, height, insets}) {
  return {left: insets.left, top: insets.top, right: width - insets.right, bottom: height - insets.bottom};
}

// Where the playfield and the on-screen keys are, in CSS pixels; the canvas's own pixels.
function layout(page) {
  return page.evaluate(`(() => {
      const box = (id) => {
        const {left, top, right, bottom} = document.getElementById(id).getBoundingClientRect();
        return {left, top, right, bottom};
      };
      const playfield = document.getElementById('playfield');
      const keys = {};
      for (const key of document.querySelectorAll('#touch-controls [data-key]')) {
        const at = key.getBoundingClientRect();
        const met = document.elementFromPoint(at.x + at.width / 2, at.y + at.height / 2);
        keys[key.id] = {...box(key.id), met: !!met && met.closest('[data-key]') === key};
      }
      return {playfield: box('playfield'), pixels: [playfield.width, playfield.height],
              density: devicePixelRatio, keys};
    })()`);
}

function assertWindowIs(seen, area, what) {
  assert.deepEqual(seen.playfield, area, `${what}: the playfield`);
  const {left, top, right, bottom} = seen.playfield;
  assert.deepEqual(seen.pixels, [Math.round((right - left) * seen.density),
                                 Math.round((bottom - top) * seen.density)], `${what}: its pixels`);
}

// The keys inside the window, clear of its scroll bars by a margin, each where a finger meets it.
function assertKeysClear(seen, what) {
  const window = seen.playfield;
  for (const [id, key] of Object.entries(seen.keys)) {
    assert.ok(key.met, `${what}: ${id} is not where a finger meets it`);
    assert.ok(key.left >= window.left + kMargin && key.top >= window.top &&
              key.right <= window.right - kBar - kMargin &&
              key.bottom <= window.bottom - kBar - kMargin,
              `${what}: ${id} at ${JSON.stringify(key)} in the window ${JSON.stringify(window)}`);
  }
}

async function screenshot(page) {
  const {data} = await page.tab.send('Page.captureScreenshot', {format: 'png'});
  return decodePng(Buffer.from(data, 'base64'));
}

// The colours in a rectangle of a screenshot (CSS pixels), as 'r,g,b' strings.
function coloursIn(picture, density, {left, top, right, bottom}) {
  const colours = new Set();
  for (let y = Math.round(top * density); y < Math.round(bottom * density); ++y) {
    for (let x = Math.round(left * density); x < Math.round(right * density); ++x) {
      const at = (y * picture.width + x) * 4;
      colours.add(`${picture.data[at]},${picture.data[at + 1]},${picture.data[at + 2]}`);
    }
  }
  return colours;
}

async function tapKey(page, id) {
  const at = await page.evaluate(`(({x, y, width, height}) => ({x: x + width / 2, y: y + height / 2}))(
      document.getElementById(${JSON.stringify(id)}).getBoundingClientRect())`);
  await page.tab.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...at, id: 1}]});
  await page.tab.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.settle();
}

for (const device of kDevices) {
  describe(`on ${device.name} (${device.width}×${device.height})`, () => {
    // Guards the window's place: the playfield is the safe area whole, one canvas pixel per device
    // pixel, the keys inside it; a shell sent down brings the vertical scroll bar, which shows
    // inside the window beside the keys, while the strips under the device's notch and home
    // indicator keep the page's face only.
    test('the window, its scroll bar and the keys keep clear of the notch and the home indicator', async () => {
      const page = await app.open({beforeLoad: emulate(device)});
      const area = safeArea(device);
      const seen = await layout(page);
      assertWindowIs(seen, area, 'at the start');
      assertKeysClear(seen, 'at the start');
      await tapKey(page, 'touch-down');
      await tapKey(page, 'touch-fire');
      // The bar's strip along the window's right edge, clear of the fire key.
      const bar = {left: area.right - kBar, top: area.top, right: area.right, bottom: seen.keys['touch-fire'].top};
      let picture;
      for (const end = Date.now() + 8000; Date.now() < end; await pause(100)) {
        picture = await screenshot(page);
        if (coloursIn(picture, seen.density, bar).size > 1) break;
      }
      assert.ok(coloursIn(picture, seen.density, bar).size > 1, 'no scroll bar came');
      const face = coloursIn(picture, seen.density, {left: area.left, top: area.top,
                                                     right: area.left + 4, bottom: area.top + 4});
      assert.equal(face.size, 1, 'the window\'s face');
      const strips = [
        {left: 0, top: 0, right: device.width, bottom: area.top},
        {left: 0, top: area.bottom, right: device.width, bottom: device.height},
        {left: 0, top: 0, right: area.left, bottom: device.height},
        {left: area.right, top: 0, right: device.width, bottom: device.height},
      ];
      for (const strip of strips) {
        if (strip.right <= strip.left || strip.bottom <= strip.top) continue;
        assert.deepEqual(coloursIn(picture, seen.density, strip), face, `${JSON.stringify(strip)} is not bare`);
      }
    });
  });
}

// Guards a turn of the device: the window is measured again, its canvas sized anew for the
// sideways view, and the keys follow it.
test('a phone turned sideways measures its window again', async () => {
  const [upright, sideways] = kDevices;
  const page = await app.open({beforeLoad: emulate(upright)});
  assertWindowIs(await layout(page), safeArea(upright), 'upright');
  await emulate(sideways)(page.tab);
  const wanted = Math.round((sideways.width - sideways.insets.left - sideways.insets.right) * sideways.density);
  await page.waitFor(`document.getElementById('playfield').width === ${wanted}`);
  const seen = await layout(page);
  assertWindowIs(seen, safeArea(sideways), 'sideways');
  assertKeysClear(seen, 'sideways');
});

// Guards the browser's gestures: a touch that starts on the playfield or on a key is the game's
// (its default kept, which in Safari is a double tap's zoom, a long press's magnifier and a
// selection), nothing there can be selected or called out, while the error box's message still
// scrolls and can be copied.
test("a finger on the game is the game's alone", async () => {
  const [upright] = kDevices;
  const page = await app.open({beforeLoad: emulate(upright)});
  await page.evaluate(`window.touchesKept = [];
      addEventListener('touchstart', (event) => touchesKept.push(event.defaultPrevented)); 0`);
  const seen = await layout(page);
  const places = [{x: 200, y: 300}, ...Object.values(seen.keys).map((key) => ({
    x: (key.left + key.right) / 2, y: (key.top + key.bottom) / 2}))];
  for (const at of places) {
    await page.tab.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...at, id: 1}]});
    await page.tab.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }
  await page.settle();
  assert.deepEqual(await page.evaluate('touchesKept'), places.map(() => true));
  const styles = await page.evaluate(`['playfield', 'touch-up', 'touch-fire', 'error-box'].map((id) => {
      const style = getComputedStyle(document.getElementById(id));
      return [id, style.touchAction, style.userSelect];
    })`);
  assert.deepEqual(styles, [['playfield', 'none', 'none'], ['touch-up', 'none', 'none'],
                            ['touch-fire', 'none', 'none'], ['error-box', 'pan-y', 'text']]);
});

// Guards what Chromium cannot show: iOS lays the page under the notch and reports its insets only
// with viewport-fit=cover, and takes the Home Screen's icon from the page's apple-touch-icon, a
// 180 × 180 PNG picture of the site, opaque (iOS fills what is clear with black).
test("the page asks iOS for the whole screen and gives it the Home Screen's icon", async () => {
  const page = await app.open();
  const viewport = await page.evaluate(`document.querySelector('meta[name=viewport]').content`);
  assert.match(viewport, /(^|,)\s*viewport-fit=cover\s*(,|$)/, viewport);
  const icon = await page.evaluate(`(async () => {
      const link = document.querySelector('link[rel=apple-touch-icon]');
      const answer = await fetch(link.href);
      const type = answer.headers.get('content-type');
      const picture = await createImageBitmap(await answer.blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const drawing = canvas.getContext('2d');
      drawing.drawImage(picture, 0, 0);
      const pixels = drawing.getImageData(0, 0, picture.width, picture.height).data;
      let clear = 0;
      for (let at = 3; at < pixels.length; at += 4) if (pixels[at] !== 255) ++clear;
      return {origin: new URL(link.href).origin, type, size: [picture.width, picture.height], clear};
    })()`);
  assert.deepEqual(icon, {origin: app.site.origin, type: 'image/png', size: [180, 180], clear: 0});
});
