// The game in another site's frame, as game portals show games: the first click gives it the
// keyboard, it says so while it has not, and nothing it does scrolls the site around it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {launch, notInWebKit} = require('../widgets/web/browser/driver/engine');
const {Site} = require('../widgets/web/browser/driver/site');
const {pause} = require('./driver/game_page');
const {builtSite, scratch} = require('./driver/app');

const context = {};
before(async () => {
  context.game = await Site.start({folder: builtSite()});
  const folder = scratch();
  fs.writeFileSync(path.join(folder, 'portal.html'), `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>portal</title></head>
<body style="margin: 0; height: 4000px">
<p>A game:</p>
<iframe id="game" src="${context.game.url('?TANK_TRACE=1')}" width="600" height="400"></iframe>
</body></html>
`);
  // Another site: another host name and port.
  context.portal = await Site.start({folder, host: 'localhost'});
  context.browser = await launch();
});
after(async () => {
  await context.browser?.close();
  await context.portal?.close();
  await context.game?.close();
});

async function waitFor(place, expression, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await place.evaluate(expression))) {
    if (Date.now() > end) throw new Error(`still not true after ${timeout} ms: ${expression}`);
    await pause(20);
  }
}

function traceLines(prefix) {
  return context.game.traceLines().filter((line) => line.startsWith(prefix));
}

async function traced(prefix, timeout = 15000) {
  const end = Date.now() + timeout;
  while (traceLines(prefix).length === 0 && Date.now() < end) await pause(20);
  return traceLines(prefix);
}

// The portal in a tab, with the game's frame in it (started, as its trace says), and the frame's
// middle in the portal. `frame.evaluate` reads the game's frame.
async function openPortal() {
  context.game.trace.length = 0;
  const portal = await context.browser.newTab();
  await portal.prepare({onEscaped: () => {}, onPrompt: () => {}, answer: () => true});
  const {ready} = await portal.frameOfOtherSite();
  await portal.navigate(context.portal.url('', 'portal.html'));
  const game = await ready;
  assert.deepEqual(await traced('create'), ['create'], 'the game started');
  // The frame is another process's in Chromium: the browser finds where a click lands only once
  // frames of both have reached the screen, so a click sent sooner may go to the portal.
  const twoFrames = `new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))`;
  if (context.browser.engine === 'chromium') {
    await waitFor(game, `document.readyState === 'complete' &&
        getComputedStyle(document.getElementById('playfield')).visibility === 'visible'`);
    await game.evaluate(twoFrames);
  }
  await portal.evaluate(twoFrames);
  const box = await portal.evaluate(`(() => {
      const box = document.getElementById('game').getBoundingClientRect();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    })()`);
  return {portal, game, box};
}

function typeW(portal) {
  return portal.key({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
}

async function click(portal, at) {
  await portal.mouse('press', at);
  await portal.mouse('release', at);
}

// Guards the note in a frame: before a click it says how to play, and the click in the frame
// takes it away.
test('the note shows in the frame until the first click there',
     {skip: notInWebKit("WebDriver reads another site's frame only by switching to it, which " +
                        'gives the frame the focus')}, async () => {
  const {portal, game, box} = await openPortal();
  assert.equal(await game.evaluate(`document.getElementById('focus-note').hidden`), false);
  await click(portal, box);
  await waitFor(game, `document.getElementById('focus-note').hidden`);
  await portal.close();
});

// Guards the keyboard in a frame: before a click no key reaches the game (it takes no keyboard
// from the site by itself); after a click in the frame typed keys play.
test('the first click in the frame gives the game the keyboard', async () => {
  const {portal, box} = await openPortal();
  await typeW(portal);
  await pause(300);
  assert.deepEqual(traceLines('key'), [], 'a key before the click');
  await click(portal, box);
  await typeW(portal);
  assert.deepEqual(await traced('key'), ['key 119']);
  await portal.close();
});

const kScrollingKeys = [
  {key: 'ArrowDown', code: 'ArrowDown', keyCode: 40},
  {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
  {key: 'PageDown', code: 'PageDown', keyCode: 34},
  {key: 'End', code: 'End', keyCode: 35},
  {key: ' ', code: 'Space', keyCode: 32, text: ' '},
];

// Guards the site around the frame: the keys that scroll a page and the wheel, in the game,
// leave the portal where it was.
test('keys and the wheel in the game never scroll the portal', async () => {
  const {portal, game, box} = await openPortal();
  await click(portal, box);
  await waitFor(game, `document.hasFocus()`);
  for (const key of kScrollingKeys) {
    await portal.key(key);
    await pause(200);
    assert.deepEqual(await portal.evaluate('[scrollX, scrollY]'), [0, 0], key.key);
  }
  for (let notch = 0; notch < 3; ++notch) await portal.wheel(box, 100);
  await pause(500);
  assert.deepEqual(await portal.evaluate('[scrollX, scrollY]'), [0, 0], 'the wheel');
  // The portal itself still scrolls, with the wheel over its own part.
  await portal.wheel({x: 700, y: 300}, 100);
  await waitFor(portal, 'scrollY > 0');
  await portal.close();
});
