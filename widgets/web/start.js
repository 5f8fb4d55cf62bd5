// Starts the program, or says in one sentence what the page needs when the browser cannot run
// it. With TANK_TRACE in the address (a test's hook), the program's trace lines go, in order, to
// the page's own server.
'use strict';
(function () {
  function needs(sentence) {
    var note = document.getElementById('needs');
    note.textContent = sentence;
    note.hidden = false;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    needs('Tank needs a browser that runs WebAssembly: open this page in a current Chromium, ' +
          'Firefox, Safari or Edge.');
    return;
  }
  var tracing = new URLSearchParams(window.location.search).has('TANK_TRACE');
  var waiting = [];
  var sending = false;
  function send() {
    if (sending || waiting.length === 0) return;
    sending = true;
    var body = waiting.join('');
    waiting = [];
    fetch('trace', {method: 'POST', body: body}).catch(function () {}).then(function () {
      sending = false;
      send();
    });
  }
  window.Module = {
    print: function (line) {
      if (tracing) {
        waiting.push(line + '\n');
        send();
      }
    },
    printErr: function (line) {
      console.warn(line);
    },
    onAbort: function () {
      needs('Tank stopped: this browser could not run it.');
    }
  };
  var program = document.createElement('script');
  program.src = 'tank.js';
  program.onerror = function () {
    needs('Tank could not be loaded: reload the page to try again.');
  };
  document.body.appendChild(program);
})();
