// Runs in the game's page before its own scripts: every line the program writes (its trace, with
// TANK_TRACE in the address) kept with the page's time, since the server meets the lines only
// when the page can send them.
'use strict';
window.tankLines = [];
(function () {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      if (value && typeof value.print === 'function' && !value.print.recorded) {
        const print = value.print;
        value.print = function (line) {
          window.tankLines.push({at: performance.now(), line});
          return print(line);
        };
        value.print.recorded = true;
      }
      module = value;
    },
  });
})();
