// The on-screen keys of a touch screen with no keyboard: shown only there, each typing its key's
// character, repeating while held, one finger each so that one can drive while another fires.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const browser = useBrowser();

// A page whose main pointer is a finger (or a mouse), with the window open; `framed` in another
// site's frame.
async function openWindow({touch, framed = false}) {
  const page = await browser.open({
    framed,
    beforeLoad: (tab) => tab.send('Emulation.setTouchEmulationEnabled',
                                  {enabled: touch, maxTouchPoints: 5}),
  });
  await page.call('probe_open', null);
  await page.clearLog();
  return page;
}

function controlsHidden(page) {
  return page.evaluate('document.getElementById("touch-controls").hidden');
}

// Guards where the keys show: on a touch screen until a keyboard is used, never with a mouse.
test('the on-screen keys show on a touch screen until a keyboard is used', async () => {
  const mouse = await openWindow({touch: false});
  assert.equal(await controlsHidden(mouse), true, 'with a mouse');
  const finger = await openWindow({touch: true});
  assert.equal(await controlsHidden(finger), false, 'with a finger');
  await finger.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
  assert.equal(await controlsHidden(finger), true, 'once a keyboard was used');
});

// Guards each key's character: a tap types it once, as the keyboard's key does.
test('a tap on each on-screen key types its character once', async () => {
  const page = await openWindow({touch: true});
  const keys = [
    {id: 'touch-up', char: 119}, {id: 'touch-left', char: 97}, {id: 'touch-down', char: 115},
    {id: 'touch-right', char: 100}, {id: 'touch-fire', char: 32},
  ];
  for (const {id, char} of keys) {
    await page.clearLog();
    const at = await page.middleOf(id);
    await page.touch('touchStart', [{...at, id: 1}]);
    await page.touch('touchEnd', []);
    await page.settle();
    assert.deepEqual(await page.lines('char'), [`char ${char}`], id);
  }
});

// Guards a held key and two fingers: the held one repeats until it is let go while the other
// taps on its own, and nothing types after both are off.
test('a held key repeats while another finger fires', async () => {
  const page = await openWindow({touch: true});
  const up = {...(await page.middleOf('touch-up')), id: 1};
  const fire = {...(await page.middleOf('touch-fire')), id: 2};
  await page.touch('touchStart', [up]);
  await pause(700);
  await page.touch('touchStart', [up, fire]);
  await page.touch('touchEnd', [up]);
  await pause(200);
  await page.touch('touchEnd', []);
  await page.settle();
  const typed = await page.lines('char');
  assert.ok(typed.filter((line) => line === 'char 119').length >= 3, typed.join(', '));
  assert.deepEqual(typed.filter((line) => line !== 'char 119'), ['char 32']);
  await pause(300);
  assert.equal((await page.lines('char')).length, typed.length, 'typed after the fingers were off');
});

// Guards the box over the keys: while it is open a tap types nothing.
test('the on-screen keys type nothing while the error box is open', async () => {
  const page = await openWindow({touch: true});
  await page.call('probe_error_box', null, 'Caption', 'Message');
  const at = await page.middleOf('touch-fire');
  await page.touch('touchStart', [{...at, id: 1}]);
  await page.touch('touchEnd', []);
  await pause(100);
  assert.deepEqual(await page.lines('char'), []);
});

// Another tab in front: the page hidden, and unfocused with it. Returns how to come back.
async function hide(page) {
  // The focus that the driver lends every page keeps it seen.
  await page.tab.send('Emulation.setFocusEmulationEnabled', {enabled: false});
  const other = await browser.browser.newTab();
  await other.send('Page.bringToFront');
  await page.waitFor(`document.visibilityState === 'hidden'`);
  return async () => {
    await page.tab.send('Page.bringToFront');
    await page.tab.send('Emulation.setFocusEmulationEnabled', {enabled: true});
    await page.waitFor(`document.visibilityState === 'visible'`);
    await other.close();
  };
}

// The ways a finger that holds a key is lost without ever lifting off it. What `lose` returns
// brings the page back, if it went; `keysStay`: the on-screen keys are still there after; `ends`:
// the touch is over with it.
const kLosses = [
  {name: 'the system takes the touch (a swipe home, a call)', keysStay: true, ends: true,
   lose: (page) => page.touch('touchCancel', [])},
  {name: 'the page loses the focus to the site around it', framed: true, keysStay: true,
   lose: async (page) => {
     await page.evaluate('document.activeElement.blur(); window.top.focus(); 0', {top: true});
     await page.waitFor('!document.hasFocus()');
   }},
  {name: 'the page is hidden behind another tab', keysStay: true, lose: hide},
  {name: 'a keyboard is used, and the keys give way to it', keysStay: false,
   lose: (page) => page.press({key: 'x', code: 'KeyX', keyCode: 88, text: 'x'})},
];

// Guards a key held for ever: once the finger on it is lost, the key stops repeating and shows
// as let go, and the next touch on it types as a first touch does.
for (const {name, framed = false, keysStay, ends = false, lose} of kLosses) {
  test(`a held key is let go when ${name}`, async () => {
    const page = await openWindow({touch: true, framed});
    const up = {...(await page.middleOf('touch-up')), id: 1};
    await page.touch('touchStart', [up]);
    await page.waitFor(`probeLog.filter((entry) => entry.line === 'char 119').length >= 2`);
    const back = await lose(page);
    if (back) await back();
    await page.settle();
    const typed = (await page.lines('char 119')).length;
    assert.equal(await page.evaluate(`document.getElementById('touch-up').classList.contains('held')`),
                 false, 'still shown held');
    await pause(300);
    assert.equal((await page.lines('char 119')).length, typed, 'typed on after the finger was lost');
    // What is left of the lost finger lifts; the key is not waiting for it.
    if (!ends) await page.touch('touchEnd', []);
    if (!keysStay) return;
    await page.clearLog();
    await page.touch('touchStart', [{...up, id: 2}]);
    await page.touch('touchEnd', []);
    await page.settle();
    assert.deepEqual(await page.lines('char 119'), ['char 119'], 'the next touch');
  });
}
