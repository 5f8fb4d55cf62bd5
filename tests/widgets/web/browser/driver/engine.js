// The browser engine a test file runs in, as CTest names it (TANK_BROWSER_ENGINE: chromium, the
// default, or webkit), and what a case that one engine cannot run says instead.
'use strict';
const {Chromium} = require('./chromium');
const {WebKit} = require('./webkit');

const engine = process.env.TANK_BROWSER_ENGINE || 'chromium';
const engines = {chromium: Chromium, webkit: WebKit};
if (!engines[engine]) throw new Error(`TANK_BROWSER_ENGINE=${engine}: chromium or webkit`);

function launch(options) {
  return engines[engine].launch(options);
}

// node:test's skip for a case that WebKit cannot run, and why; false in the other engines.
function notInWebKit(reason) {
  return engine === 'webkit' ? `not in WebKit: ${reason}` : false;
}

module.exports = {engine, launch, notInWebKit};
