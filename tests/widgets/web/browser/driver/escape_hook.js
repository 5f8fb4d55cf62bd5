// Runs in the page before its own scripts in an engine whose driver reads no console (WebKit's
// WebDriver): what would escape into the console, an uncaught exception, a rejection nobody
// handled or a console error, is sent back to the page's own server for the driver.
'use strict';
(function () {
  const report = (text) => navigator.sendBeacon('/.driver/escaped', text);
  addEventListener('error',
                   (event) => report(`Uncaught ${event.message} ${event.error?.stack ?? ''}`));
  addEventListener('unhandledrejection', (event) =>
    report(`Uncaught (in promise) ${event.reason} ${event.reason?.stack ?? ''}`));
  for (const [name, type] of [['error', 'error'], ['warn', 'warning'], ['assert', 'assert']]) {
    const original = console[name];
    console[name] = function (...args) {
      const failed = name !== 'assert' || !args[0];
      if (failed) report(`console.${type}: ${args.slice(name === 'assert' ? 1 : 0).join(' ')}`);
      return original.apply(this, args);
    };
  }
})();
