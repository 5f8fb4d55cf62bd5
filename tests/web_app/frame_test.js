// The game in another site's frame, as game portals show games: the first click gives it the
// keyboard, it says so while it has not, and nothing it does scrolls the site around it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {Chromium, Tab} = require('../widgets/web/browser/driver/chromium');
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
  context.browser = await Chromium.launch();
});
after(async () => {
  await context.browser?.close();
  await context.portal?.close();
  await context.game?.close();
});

async function evaluate(tab, expression) {
  const {result, exceptionDetails} = await tab.send('Runtime.evaluate',
                                                    {expression, returnByValue: true, awaitPromise: true});
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

async function waitFor(tab, expression, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await evaluate(tab, expression))) {
    if (Date.now() > end) throw new Error(`still not true after ${timeout} ms: ${expression}`);
    await pause(20);
  }
}

// The portal in a tab, and the game's frame (a process of its own, as another site's) in another.
async function openPortal() {
  const {browser} = context;
  const portal = await browser.newTab();
  const frame = new Promise((resolve) => browser.listeners.add((message) => {
    if (message.method === 'Target.attachedToTarget' && message.sessionId === portal.sessionId &&
        message.params.targetInfo.type === 'iframe') {
      resolve(new Tab(browser, message.params.targetInfo.targetId, message.params.sessionId));
    }
  }));
  await portal.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: false, flatten: true});
  await portal.send('Page.enable');
  await portal.send('Page.bringToFront');
  await portal.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  await portal.send('Page.navigate', {url: context.portal.url('', 'portal.html')});
  const game = await frame;
  await waitFor(game, `document.readyState === 'complete' &&
      getComputedStyle(document.getElementById('playfield')).visibility === 'visible'`);
  // The frame is another process's: the browser finds where a click lands only once frames of
  // both have reached the screen, so a click sent sooner may go to the portal.
  const twoFrames = `new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))`;
  await evaluate(game, twoFrames);
  await evaluate(portal, twoFrames);
  const box = await evaluate(portal, `(() => {
      const box = document.getElementById('game').getBoundingClientRect();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    })()`);
  return {portal, game, box};
}

function keyLines() {
  return context.game.traceLines().filter((line) => line.startsWith('key'));
}

async function typeW(tab) {
  const w = {key: 'w', code: 'KeyW', windowsVirtualKeyCode: 87};
  await tab.send('Input.dispatchKeyEvent', {type: 'keyDown', ...w, text: 'w'});
  await tab.send('Input.dispatchKeyEvent', {type: 'keyUp', ...w});
}

async function click(tab, at) {
  for (const [type, buttons] of [['mousePressed', 1], ['mouseReleased', 0]]) {
    await tab.send('Input.dispatchMouseEvent', {type, ...at, button: 'left', buttons, clickCount: 1});
  }
}

// Guards the keyboard in a frame: before a click the note says how to play and no key reaches the
// game (it takes no keyboard from the site by itself); after a click in the frame the note goes
// and typed keys play.
test('the first click in the frame gives the game the keyboard', async () => {
  context.game.trace.length = 0;
  const {portal, game, box} = await openPortal();
  assert.equal(await evaluate(game, `document.getElementById('focus-note').hidden`), false, 'the note');
  await typeW(portal);
  await pause(300);
  assert.deepEqual(keyLines(), [], 'a key before the click');
  await click(portal, box);
  await waitFor(game, `document.getElementById('focus-note').hidden`);
  await typeW(portal);
  const end = Date.now() + 15000;
  while (keyLines().length === 0 && Date.now() < end) await pause(20);
  assert.deepEqual(keyLines(), ['key 119']);
  await portal.close();
});

const kScrollingKeys = [
  {key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40},
  {key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39},
  {key: 'PageDown', code: 'PageDown', windowsVirtualKeyCode: 34},
  {key: 'End', code: 'End', windowsVirtualKeyCode: 35},
  {key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' '},
];

// Guards the site around the frame: the keys that scroll a page and the wheel, in the game,
// leave the portal where it was.
test('keys and the wheel in the game never scroll the portal', async () => {
  const {portal, game, box} = await openPortal();
  await click(portal, box);
  await waitFor(game, `document.hasFocus()`);
  for (const key of kScrollingKeys) {
    await portal.send('Input.dispatchKeyEvent', {type: key.text ? 'keyDown' : 'rawKeyDown', ...key});
    await portal.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key, text: undefined});
    await pause(200);
    assert.deepEqual(await evaluate(portal, '[scrollX, scrollY]'), [0, 0], key.key);
  }
  for (let notch = 0; notch < 3; ++notch) {
    await portal.send('Input.dispatchMouseEvent', {type: 'mouseWheel', ...box, deltaX: 0, deltaY: 100});
  }
  await pause(500);
  assert.deepEqual(await evaluate(portal, '[scrollX, scrollY]'), [0, 0], 'the wheel');
  // The portal itself still scrolls, with the wheel over its own part.
  await portal.send('Input.dispatchMouseEvent', {type: 'mouseWheel', x: 700, y: 300, deltaX: 0, deltaY: 100});
  await waitFor(portal, 'scrollY > 0');
  await portal.close();
});
