// The page's timers in a real browser: the rate kept to the clock, no tick after a stop, late
// ticks merged as a system timer merges them, and nothing run while nothing is asked.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./driver/fixture');
const {pause} = require('./driver/probe_page');

const browser = useBrowser();

// Each timer's ticks as the times they came, in milliseconds of the page's clock.
async function tickTimes(page) {
  const times = new Map();
  for (const {at, line} of await page.log()) {
    const [kind, number] = line.split(' ');
    if (kind === 'start' || kind === 'tick') {
      if (!times.has(number)) times.set(number, {start: 0, ticks: []});
      if (kind === 'start') times.get(number).start = at;
      else times.get(number).ticks.push(at);
    }
  }
  return times;
}

// Ticks a second while the browser ran the page: a gap of two periods or more is a tick that
// came a whole period late, merged (the busy-spell test's subject), where the machine gave the
// browser no processor; leaving it out keeps the measure to the page's own timing. The median
// gap, which a few late ticks do not move, shows the period itself.
function perSecond(ticks, period) {
  const gaps = ticks.slice(1).map((at, i) => at - ticks[i]);
  const kept = gaps.filter((gap) => gap < 2 * period);
  const median = [...gaps].sort((a, b) => a - b)[Math.floor(gaps.length / 2)];
  return {
    rate: kept.length * 1000 / kept.reduce((sum, gap) => sum + gap, 0),
    counted: kept.length,
    starved: gaps.length - kept.length,
    median,
  };
}

// Guards the rate: ticks at the period, kept to the clock (a plain 10 ms interval gives Firefox
// 95 a second; a timer re-armed a period after each tick falls behind by its lateness), for
// several timers at once, the first a whole period after the start. A measurement counts only
// where the machine let the browser run (no more than 2 % of the intervals starved); up to five
// are made, and where none counts the rate cannot be judged on this machine now, which is said.
test('timers tick at their period, several at once', async (context) => {
  const page = await browser.open();
  await page.call('probe_open', null);
  const periods = [10, 30];
  for (const period of periods) await page.call('probe_timer_start', 'number', period);
  await page.waitFor(`window.probeLog.some((entry) => entry.line === 'tick 1 1')`);
  const first = await tickTimes(page);
  periods.forEach((period, number) => {
    const {start, ticks} = first.get(String(number));
    assert.ok(ticks[0] - start >= period - 1,
              `${period} ms: the first tick after ${ticks[0] - start} ms`);
  });
  const judged = [];
  const starvedOut = [];
  for (let attempt = 0; attempt < 5 && judged.length === 0; ++attempt) {
    await page.clearLog();
    await pause(2200);
    const times = await tickTimes(page);
    const rates = periods.map((period, number) =>
        ({period, ...perSecond(times.get(String(number)).ticks, period)}));
    // However starved, most ticks come on time: a median gap away from the period is a wrong one.
    for (const {period, median} of rates) {
      assert.ok(Math.abs(median / period - 1) <= 0.1, `${period} ms: a median gap of ${median} ms`);
    }
    const ran = rates.every(({counted, starved}) => starved <= 0.02 * (counted + starved));
    (ran ? judged : starvedOut).push(rates);
  }
  if (judged.length === 0) {
    context.skip('the machine starved the browser in every measurement: ' +
                 JSON.stringify(starvedOut));
    return;
  }
  for (const {period, rate, counted} of judged[0]) {
    assert.ok(counted >= 1500 / period, `${period} ms: ${counted} intervals`);
    assert.ok(Math.abs(rate * period / 1000 - 1) <= 0.02,
              `${period} ms: ${rate.toFixed(2)} ticks a second`);
  }
});

// Guards the stop, from outside and from inside the timer's own tick (as a shell's handler stops
// its timer): no tick comes after it, and the other timers go on.
test('a stopped timer never ticks again', async () => {
  const page = await browser.open();
  await page.call('probe_open', null);
  const outside = await page.call('probe_timer_start', 'number', 10);
  const inside = await page.call('probe_timer_start', 'number', 10);
  const other = await page.call('probe_timer_start', 'number', 10);
  await page.call('probe_timer_stop_at', null, inside, 3);
  await page.waitFor(`window.probeLog.some((entry) => entry.line === 'tick ${outside} 3')`);
  await page.call('probe_timer_stop', null, outside);
  const stoppedAt = (await page.log()).length;
  // The other timer's ticks are the clock: twenty of them, however slowly the machine runs.
  await page.waitFor(`window.probeLog.slice(${stoppedAt})
      .filter((entry) => entry.line.startsWith('tick ${other} ')).length >= 20`);
  const after = (await page.log()).slice(stoppedAt).map((entry) => entry.line);
  assert.deepEqual(after.filter((line) => line.startsWith(`tick ${outside} `)), []);
  assert.deepEqual(await page.lines(`tick ${inside} `),
                   [`tick ${inside} 1`, `tick ${inside} 2`, `tick ${inside} 3`]);
});

// Guards against a burst after a busy spell: a handler that keeps the page 200 ms gets one late
// tick after it, not the twenty it missed, and the rate goes on from there.
test('ticks missed while the page was busy are merged into one', async () => {
  const page = await browser.open();
  await page.call('probe_open', null);
  const timer = await page.call('probe_timer_start', 'number', 10);
  await page.call('probe_timer_block_at', null, timer, 20, 200);
  await page.waitFor(`window.probeLog.some((entry) => entry.line === 'free')`);
  await pause(1200);
  await page.call('probe_timer_stop', null, timer);
  const log = await page.log();
  const free = log.find((entry) => entry.line === 'free').at;
  const ticks = (await tickTimes(page)).get(String(timer)).ticks.filter((at) => at >= free);
  const within = (milliseconds) => ticks.filter((at) => at < free + milliseconds).length;
  assert.ok(within(100) <= 11, `${within(100)} ticks in the 100 ms after the busy spell`);
  assert.ok(within(1000) <= 102, `${within(1000)} ticks in the second after the busy spell`);
});

// Guards the idle page: with no timer running, the page runs nothing at all (no frame loop, no
// polling, no timer left behind), as an idle desktop program uses no processor.
test('an idle page runs nothing', async () => {
  const page = await browser.open();
  await page.call('probe_open', null);
  const timer = await page.call('probe_timer_start', 'number', 10);
  await page.waitFor(`window.probeLog.some((entry) => entry.line === 'tick ${timer} 5')`);
  await page.call('probe_timer_stop', null, timer);
  const before = await page.evaluate('probeDriver.callbacksRun');
  await pause(1000);
  assert.equal(await page.evaluate('probeDriver.callbacksRun') - before, 0,
               'timer and frame callbacks run in an idle second');
});
