// The page hidden or frozen by the browser and seen again: the game goes on from where it was,
// the ticks it missed merged, never replayed in a burst.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {notInWebKit} = require('../widgets/web/browser/driver/engine');
const {useApp} = require('./driver/app');
const {pause} = require('./driver/game_page');

const app = useApp();

const kAway = 3000;

// Another tab in front, or the window minimized: the page hidden (the browser then slows its
// timers to about one a second). Returns how to come back.
async function hide(page) {
  const show = await page.tab.hide();
  await page.waitFor(`document.visibilityState === 'hidden'`);
  return async () => {
    await show();
    await page.waitFor(`document.visibilityState === 'visible'`);
  };
}

// The ways a browser stops looking at a page, and the most steps a shell may make meanwhile.
const ways = [
  {name: 'hidden', steps: 3 + kAway / 1000, leave: hide},
  // As a browser freezes a hidden tab after a while: no timer at all.
  {name: 'frozen while hidden', steps: 3,
   skip: notInWebKit("freezes the page through DevTools' Page.setWebLifecycleState"),
   leave: async (page) => {
    const show = await hide(page);
    await page.tab.send('Page.setWebLifecycleState', {state: 'frozen'});
    return async () => {
      await page.tab.send('Page.setWebLifecycleState', {state: 'active'});
      await show();
    };
  }},
];

// The times of the shell's steps (its timer's ticks), in the page's milliseconds.
async function steps(page) {
  return (await page.printed()).filter((entry) => entry.line === 'tick Tdesno').map((entry) => entry.at);
}

// Steps a second where the page was let run: a gap of two periods or more is a late tick merged,
// where the loaded machine gave the browser no processor.
function perSecond(times) {
  let time = 0;
  let counted = 0;
  for (let i = 1; i < times.length; ++i) {
    if (times[i] - times[i - 1] < 20) {
      time += times[i] - times[i - 1];
      ++counted;
    }
  }
  return {rate: counted * 1000 / time, counted};
}

// Guards the return: with a shell in flight, the page away for three seconds and seen again makes
// the shell at most a few steps beyond where it was (never three seconds' flight at once), from
// where it was (no new start), and its steps go on at 100 a second.
for (const way of ways) {
  test(`a shell in flight goes on where it was after the page was ${way.name}`, {skip: way.skip},
       async () => {
    const page = await app.open({query: '?TANK_TRACE=1'});
    await page.type('d');
    await page.type(' ');
    await page.waitFor(`tankLines.filter((entry) => entry.line === 'tick Tdesno').length >= 30`);
    await page.evaluate(`window.seen = [];
        document.addEventListener('visibilitychange',
                                  () => seen.push([document.visibilityState, performance.now()])); 0`);
    const back = await way.leave(page);
    await pause(kAway);
    await back();
    await pause(1500);
    const [[, left], [, returned]] = await page.evaluate('seen');
    const times = await steps(page);
    // Away, and the first 100 ms back (ten steps at the steady rate).
    const away = times.filter((at) => at > left && at <= returned + 100).length;
    assert.ok(away <= way.steps + 10, `${away} steps while away ${Math.round(returned - left)} ms and 100 ms back`);
    // The steady rate again; a loaded machine that starves the browser for a while spoils one
    // measure, so up to three are made.
    const measured = [];
    for (let from = returned + 100; measured.length < 3; from += 1300) {
      while ((await page.evaluate('performance.now()')) < from + 1300) await pause(100);
      const {rate, counted} = perSecond((await steps(page)).filter((at) => at > from && at < from + 1300));
      measured.push({rate, counted});
      if (counted >= 60 && Math.abs(rate / 100 - 1) <= 0.05) break;
    }
    const {rate, counted} = measured.at(-1);
    assert.ok(counted >= 60 && Math.abs(rate / 100 - 1) <= 0.05,
              `steps a second, intervals counted, after the return: ${JSON.stringify(measured)}`);
    assert.deepEqual(await page.lines('create'), ['create'], 'the game started again');
  });
}
