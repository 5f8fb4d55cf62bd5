// The on-screen keys of a touch screen without a keyboard: shown only there, typing what the keys
// type, repeating while held, several fingers at once, and letting other touches through.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {useApp} = require('./driver/app');
const {pause} = require('./driver/game_page');

const app = useApp();

// A phone or tablet as Chromium's device emulation makes it: a finger for the pointer.
function touchScreen(width, height) {
  return async (tab) => {
    await tab.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await tab.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: true});
  };
}

const kControls = [
  {id: 'touch-up', character: 'w'},
  {id: 'touch-left', character: 'a'},
  {id: 'touch-down', character: 's'},
  {id: 'touch-right', character: 'd'},
  {id: 'touch-fire', character: ' '},
];

function keyLine(character) {
  return `key ${character.charCodeAt(0)}`;
}

// Each control's middle, in CSS pixels, and whether it is the control a finger there meets.
function controls(page) {
  return page.evaluate(`Object.fromEntries(${JSON.stringify(kControls.map((c) => c.id))}.map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      const met = document.elementFromPoint(x, y);
      return [id, {x, y, width: box.width, height: box.height,
                   met: !!met && met.closest('[data-key]') === document.getElementById(id)}];
    }))`);
}

function touch(page, type, points) {
  return page.tab.send('Input.dispatchTouchEvent',
                       {type, touchPoints: points.map(({x, y}, id) => ({x, y, id}))});
}

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await touch(page, 'touchEnd', []);
  await page.settle();
}

function controlsShown(page) {
  return page.evaluate(`getComputedStyle(document.getElementById('touch-controls')).display !== 'none'`);
}

for (const [width, height] of [[390, 844], [844, 390]]) {
  describe(`on a phone held ${width < height ? 'upright' : 'sideways'} (${width}×${height})`, () => {
    // Guards the controls on a touch screen: all five shown inside the viewport where a finger
    // meets them, and a tap on each moves the tank exactly as its key does on a keyboard.
    test('a tap on each control does what its key does', async () => {
      // The keys on a keyboard first (a screenshot needs the tab in front): the tank after each.
      const keyboard = await app.open({query: '?TANK_TRACE=1'});
      assert.equal(await controlsShown(keyboard), false, 'controls on a desktop');
      const steps = kControls.filter((c) => c.character !== ' ');
      const want = [await keyboard.tankCorner()];
      for (const {character} of steps) {
        await keyboard.type(character);
        want.push(await keyboard.tankCorner());
      }
      const page = await app.open({query: '?TANK_TRACE=1', beforeLoad: touchScreen(width, height)});
      assert.equal(await page.evaluate(`matchMedia('(pointer: coarse)').matches`), true);
      assert.equal(await controlsShown(page), true);
      const places = await controls(page);
      for (const {id} of kControls) {
        const {x, y, width: w, height: h, met} = places[id];
        assert.ok(met, `${id} is not where a finger meets it`);
        assert.ok(x - w / 2 >= 0 && y - h / 2 >= 0 && x + w / 2 <= width && y + h / 2 <= height,
                  `${id} outside the viewport: ${JSON.stringify(places[id])}`);
      }
      assert.ok((await page.tankCorner()).data.equals(want[0].data), 'the start');
      for (const [step, {id, character}] of steps.entries()) {
        await tap(page, places[id]);
        assert.equal((await page.lines('key')).at(-1), keyLine(character), id);
        assert.ok((await page.tankCorner()).data.equals(want[step + 1].data),
                  `the tank after ${id} against the key ${character}`);
      }
      await tap(page, places['touch-fire']);
      await page.waitFor(`tankLines.some((entry) => entry.line.startsWith('tick'))`);
      assert.deepEqual(await page.lines('key'), kControls.map((c) => keyLine(c.character)));
    });

    // Guards the repeat and the fingers: a held control types again and again until it is let
    // go, and a finger on "right" with another on "fire" types both.
    test('a held control repeats, and two fingers type both', async () => {
      const page = await app.open({query: '?TANK_TRACE=1', beforeLoad: touchScreen(width, height)});
      const places = await controls(page);
      await touch(page, 'touchStart', [places['touch-up']]);
      await pause(700);
      await touch(page, 'touchEnd', []);
      await page.settle();
      const held = (await page.lines('key')).length;
      assert.ok(held > 1 && held < 20, `${held} keys in a 700 ms hold`);
      assert.deepEqual([...new Set(await page.lines('key'))], [keyLine('w')]);
      await pause(300);
      assert.equal((await page.lines('key')).length, held, 'typed on after the finger left');
      await page.clearLog();
      await touch(page, 'touchStart', [places['touch-right'], places['touch-fire']]);
      await touch(page, 'touchEnd', []);
      await page.settle();
      assert.deepEqual((await page.lines('key')).sort(), [keyLine(' '), keyLine('d')].sort());
    });

    // Guards the space between the controls: a touch there reaches the playfield, not a control.
    test('a touch beside the controls reaches the playfield', async () => {
      const page = await app.open({query: '?TANK_TRACE=1', beforeLoad: touchScreen(width, height)});
      const places = await controls(page);
      const between = {x: (places['touch-right'].x + places['touch-fire'].x) / 2, y: places['touch-fire'].y};
      await page.evaluate(`window.canvasTouches = 0;
          document.getElementById('playfield').addEventListener('pointerdown', () => ++canvasTouches); 0`);
      await tap(page, between);
      assert.equal(await page.evaluate('canvasTouches'), 1);
      assert.deepEqual(await page.lines('key'), []);
    });
  });
}

// Guards a tablet with a keyboard: the controls give way once a key is typed, and the key plays.
test('a real key hides the controls', async () => {
  const page = await app.open({query: '?TANK_TRACE=1', beforeLoad: touchScreen(1024, 768)});
  assert.equal(await controlsShown(page), true);
  await page.type('w');
  assert.equal(await controlsShown(page), false);
  assert.deepEqual(await page.lines('key'), [keyLine('w')]);
});
