// The keys in a real browser: what each key gives the game, and which the page keeps from the
// browser (a space must not scroll, Tab must not take the focus away) and which it leaves to it
// (Ctrl+W, the menus' Alt).
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {engine, notInWebKit} = require('./driver/engine');
const {useBrowser} = require('./driver/fixture');
const {Modifier} = require('./driver/probe_page');

const browser = useBrowser();

async function openWindow() {
  const page = await browser.open({holdUnload: true});
  await page.call('probe_open', null);
  await page.clearLog();
  return page;
}

// The keydowns the page saw for a key, and whether their default was kept from the browser: a
// real keyboard (and WebDriver) gives each modifier's own keydown first, which the page leaves to
// the browser; DevTools' keys come without them.
async function keydowns(page, key) {
  const modifiers = ['Shift', 'Control', 'Alt', 'Meta'].filter((name) => name !== key);
  const seen = await page.keys();
  for (const modifier of seen.filter((each) => modifiers.includes(each.key))) {
    assert.equal(modifier.prevented, false, `the keydown of ${modifier.key} itself`);
  }
  return seen.filter((each) => !modifiers.includes(each.key));
}

async function typed(page) {
  return (await page.lines('char ')).map((line) => Number(line.slice(5)));
}

// Guards each key's character and the browser's default for it: WM_CHAR's codes for Enter,
// Escape and Backspace (a line feed for Ctrl+Enter), control characters with Ctrl, nothing with
// Alt, Meta or Tab, Latin-1 as it is and "?" beyond; kept from the browser exactly where the page
// uses the key (a space that was not kept would scroll, a Tab would take the focus away).
const kTyping = [
  {name: 'w', key: 'w', code: 'KeyW', keyCode: 87, text: 'w', chars: [119], kept: true},
  {name: 'Shift+W', key: 'W', code: 'KeyW', keyCode: 87, text: 'W', modifiers: Modifier.shift,
   chars: [87], kept: true},
  {name: 'space', key: ' ', code: 'Space', keyCode: 32, text: ' ', chars: [32], kept: true},
  {name: 'Enter', key: 'Enter', code: 'Enter', keyCode: 13, text: '\r', chars: [13], kept: true},
  {name: 'Escape', key: 'Escape', code: 'Escape', keyCode: 27, chars: [27], kept: true},
  {name: 'Backspace', key: 'Backspace', code: 'Backspace', keyCode: 8, chars: [8], kept: true},
  {name: 'Tab', key: 'Tab', code: 'Tab', keyCode: 9, chars: [], kept: true},
  // WebKitGTK names that key after GDK's ISO_Left_Tab, which it does not know.
  {name: 'Shift+Tab', key: 'Tab', code: 'Tab', keyCode: 9, modifiers: Modifier.shift, chars: [],
   kept: true, seenAs: engine === 'webkit' ? 'Unidentified' : 'Tab'},
  {name: 'Ctrl+A', key: 'a', code: 'KeyA', keyCode: 65, modifiers: Modifier.ctrl, chars: [1],
   kept: false},
  {name: 'Ctrl+S', key: 's', code: 'KeyS', keyCode: 83, modifiers: Modifier.ctrl, chars: [19],
   kept: false},
  {name: 'Ctrl+Enter', key: 'Enter', code: 'Enter', keyCode: 13, modifiers: Modifier.ctrl,
   chars: [10], kept: false},
  {name: 'Alt+w', key: 'w', code: 'KeyW', keyCode: 87, modifiers: Modifier.alt, chars: [],
   kept: false},
  {name: 'Alt+Enter', key: 'Enter', code: 'Enter', keyCode: 13, modifiers: Modifier.alt,
   chars: [], kept: false},
  {name: 'Meta+w', key: 'w', code: 'KeyW', keyCode: 87, modifiers: Modifier.meta, chars: [],
   kept: false},
  {name: 'left arrow', key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, chars: [], kept: false},
  {name: 'Shift alone', key: 'Shift', code: 'ShiftLeft', keyCode: 16, modifiers: Modifier.shift,
   chars: [], kept: false},
  {name: 'e acute', key: 'é', code: 'Quote', keyCode: 222, text: 'é', chars: [0xe9],
   kept: true},
  {name: 'zhe', key: 'ж', code: 'Semicolon', keyCode: 186, text: 'ж', chars: [63], kept: true},
  {name: 'euro', key: '€', code: 'KeyE', keyCode: 69, text: '€', chars: [63], kept: true},
];
test('each key gives what WM_CHAR gives, kept from the browser only when used', async () => {
  const page = await openWindow();
  for (const c of kTyping.filter((each) => !each.skip)) {
    await page.clearLog();
    await page.press(c);
    assert.deepEqual(await typed(page), c.chars, c.name);
    const seenAs = c.seenAs ?? c.key;
    assert.deepEqual(await keydowns(page, seenAs), [{key: seenAs, prevented: c.kept}], c.name);
  }
  assert.deepEqual(page.prompts, [], 'a key left the page');
});
// The keys an engine gets wrong, left out of the table there, each said as a skipped test.
for (const c of kTyping.filter((each) => each.skip)) test(`the key ${c.name}`, {skip: c.skip});

// Guards the browser's own keys: the page takes none of them, so the browser still closes the
// tab, reloads, zooms, goes full screen or opens its tools. Ctrl+W and Ctrl+T never reach a page
// in Chromium, nor does Ctrl+Tab;
// the others do and must be left alone.
test("the browser's own keys stay the browser's",
     {skip: notInWebKit("which keys the browser keeps is each browser's own (Chromium's here), " +
                        'and WebDriver answers the prompt to leave itself')}, async () => {
  const cases = [
    {name: 'Ctrl+W', key: 'w', code: 'KeyW', keyCode: 87, modifiers: Modifier.ctrl, seen: false,
     leaves: true},
    {name: 'Ctrl+T', key: 't', code: 'KeyT', keyCode: 84, modifiers: Modifier.ctrl, seen: false,
     leaves: false},
    {name: 'Ctrl+Tab', key: 'Tab', code: 'Tab', keyCode: 9, modifiers: Modifier.ctrl, seen: false,
     leaves: false},
    {name: 'F5', key: 'F5', code: 'F5', keyCode: 116, seen: true, leaves: true},
    {name: 'F11', key: 'F11', code: 'F11', keyCode: 122, seen: true, leaves: false},
    {name: 'F12', key: 'F12', code: 'F12', keyCode: 123, seen: true, leaves: false},
    {name: 'Ctrl+plus', key: '=', code: 'Equal', keyCode: 187, modifiers: Modifier.ctrl, seen: true,
     leaves: false},
    {name: 'Ctrl+minus', key: '-', code: 'Minus', keyCode: 189, modifiers: Modifier.ctrl,
     seen: true, leaves: false},
    {name: 'Ctrl+0', key: '0', code: 'Digit0', keyCode: 48, modifiers: Modifier.ctrl, seen: true,
     leaves: false},
  ];
  for (const c of cases) {
    // A page of its own for each: a browser that has acted (a new tab, a prompt answered) may
    // hold the next key back.
    const page = await openWindow();
    await page.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'}); // the player has used it
    await page.clearLog();
    await page.press(c);
    // The browser acts after the page has had the key.
    await page.until(() => page.prompts.length > 0, c.leaves ? 3000 : 300);
    assert.deepEqual(await page.keys(), c.seen ? [{key: c.key, prevented: false}] : [], c.name);
    assert.deepEqual(page.prompts, c.leaves ? ['beforeunload'] : [], c.name);
    assert.deepEqual(await typed(page), [], c.name);
  }
});

// Guards the repeats of a held key: each keydown the keyboard repeats is one more character, as
// the game's turns and steps need.
test('a held key types again at every repeat',
     {skip: notInWebKit("WebDriver's key actions give no repeats: a key held down is one " +
                        'keydown')},
     async () => {
  const page = await openWindow();
  await page.press({key: 'd', code: 'KeyD', keyCode: 68, text: 'd', repeats: 5});
  assert.deepEqual(await typed(page), [100, 100, 100, 100, 100, 100]);
});

// Guards the focus: Tab leaves it with the game, so the next key still reaches it.
test('Tab leaves the focus on the playfield', async () => {
  const page = await openWindow();
  await page.press({key: 'Tab', code: 'Tab', keyCode: 9});
  await page.press({key: 'Tab', code: 'Tab', keyCode: 9, modifiers: Modifier.shift});
  assert.equal(await page.evaluate('document.activeElement.id'), 'playfield');
  await page.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
  assert.deepEqual(await typed(page), [119]);
});

// Guards the keys before the window exists and after it has gone: none reaches anything.
test('no key is handled while there is no window', async () => {
  const page = await browser.open();
  await page.press({key: 'w', code: 'KeyW', keyCode: 87, text: 'w'});
  assert.deepEqual(await typed(page), []);
  assert.deepEqual(await page.keys(), [{key: 'w', prevented: false}]);
});
