// The page in another site's frame: it says where the keyboard must go until the game has it.
// (That its keys and wheel leave the site around it where it stands cannot be seen in Chromium,
// which scrolls nothing out of this frame even when the page lets it.)
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');

const browser = useBrowser();

async function openFramed() {
  const page = await browser.open({framed: true});
  await page.call('probe_open', null);
  await page.clearLog();
  return page;
}

function noteHidden(page) {
  return page.evaluate('document.getElementById("focus-note").hidden');
}

// Guards the keyboard's place: the note shows while the frame does not have the keyboard and
// goes once a click has given it to the game, whose keys then reach it.
test('a click gives the framed game the keyboard, and the note goes', async () => {
  const page = await openFramed();
  await page.evaluate('document.activeElement.blur(); window.top.focus(); 0', {top: true});
  await page.frames(2);
  assert.equal(await noteHidden(page), false, 'before the click');
  await page.click(100, 100);
  await page.frames(2);
  assert.equal(await noteHidden(page), true, 'after the click');
  await page.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
  assert.deepEqual(await page.lines('char'), ['char 119']);
});
