// The system colour that the stored layout names, in a browser: the face of the browser's own
// controls (ButtonFace), read again when the player's colour scheme changes.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {notInWebKit} = require('./driver/engine');
const {useBrowser} = require('./driver/fixture');
const {pixelAt} = require('./driver/probe_page');

const browser = useBrowser();
// The scheme is switched through DevTools' media emulation, which WebDriver has no counterpart of.
const kSwitchesScheme = notInWebKit('no emulated colour scheme through WebDriver');

function scheme(page, value) {
  return page.tab.send('Emulation.setEmulatedMedia',
                       {features: [{name: 'prefers-color-scheme', value}]});
}

// Guards the colour: ButtonFace as the page computes it (never the deprecated ActiveBorder, which
// is black in Chromium), whatever face this browser gives its controls.
test('the colour is ButtonFace', async () => {
  const page = await browser.open();
  await page.call('probe_open', null);
  const face = await page.evaluate('probeDriver.systemColour("ButtonFace")');
  assert.deepEqual((await page.state()).colour, face);
  assert.notDeepEqual(face, await page.evaluate('probeDriver.systemColour("ActiveBorder")'));
});

// Guards the change: reported once for each switch of the scheme, and the new colour read then.
test('the colour follows the colour scheme', {skip: kSwitchesScheme}, async () => {
  const page = await browser.open();
  await scheme(page, 'light');
  await page.call('probe_open', null);
  const light = await page.evaluate('probeDriver.systemColour("ButtonFace")');
  assert.deepEqual((await page.state()).colour, light);
  const switches = [
    {to: 'dark', changes: 1},
    {to: 'dark', changes: 0},
    {to: 'light', changes: 1},
  ];
  let dark = null;
  for (const {to, changes} of switches) {
    await page.clearLog();
    await scheme(page, to);
    // Media queries are evaluated again with the next frame.
    await page.frames(2);
    assert.equal((await page.lines('colours')).length, changes, `to ${to}`);
    const now = await page.evaluate('probeDriver.systemColour("ButtonFace")');
    assert.deepEqual((await page.state()).colour, now, `to ${to}`);
    if (to === 'dark') dark = now;
  }
  assert.notDeepEqual(dark, light, 'the dark scheme has a face of its own');
});

// Guards the real form's background: painted in ButtonFace, and painted again in the new colour
// when the scheme changes.
test("the form's background is ButtonFace in either scheme", {skip: kSwitchesScheme},
     async () => {
  const page = await browser.open();
  await scheme(page, 'light');
  assert.equal(await page.call('probe_start_form', 'number'), 1);
  const [width, height] = await page.canvasSize();
  for (const to of ['light', 'dark', 'light']) {
    await scheme(page, to);
    await page.frames(2);
    const corner = await page.pixels(width - 1, height - 1, 1, 1);
    const face = await page.evaluate('probeDriver.systemColour("ButtonFace")');
    assert.deepEqual(pixelAt(corner, 0, 0), face, `in the ${to} scheme`);
  }
});
