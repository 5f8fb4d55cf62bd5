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
  // Besides WebAssembly, the page needs the error box's modal dialog, the last of what it uses to
  // come to browsers (Safari 15.4, Firefox 98), and the canvas's size reports.
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      typeof HTMLDialogElement !== 'function' ||
      typeof HTMLDialogElement.prototype.showModal !== 'function' ||
      typeof ResizeObserver !== 'function') {
    needs('Tank needs a browser that runs WebAssembly: open this page in a current Chromium, ' +
          'Firefox, Safari or Edge.');
    return;
  }
  // Every file is asked for with the build that the page belongs to, so that a page never runs
  // on files of two builds, whatever a cache holds.
  var build = document.documentElement.dataset.build;
  function ofThisBuild(file) {
    return build ? file + '?v=' + build : file;
  }
  // The program is asked for before anything else is done, and compiled aside as it arrives,
  // while the program's script loads.
  var compiled = compile(ofThisBuild('tank.wasm'));
  var tracing = new URLSearchParams(window.location.search).has('TANK_TRACE');
  var waiting = [];
  var printed = [];
  var sending = false;
  // Each line goes with the time the program printed it, on the page's clock: the posts take their
  // own time to arrive (through the service worker, where the browser sends them that way).
  function send() {
    if (sending || waiting.length === 0) return;
    sending = true;
    var body = waiting.join('');
    var times = printed.join(' ');
    waiting = [];
    printed = [];
    var request = {method: 'POST', body: body, headers: {'X-Tank-Times': times}};
    fetch('trace', request).catch(function () {}).then(function () {
      sending = false;
      send();
    });
  }
  window.Module = {
    print: function (line) {
      if (tracing) {
        waiting.push(line + '\n');
        printed.push((performance.now() / 1000).toFixed(6));
        send();
      }
    },
    printErr: function (line) {
      console.warn(line);
    },
    onAbort: function () {
      needs('Tank stopped: this browser could not run it.');
    },
    // main returns as soon as the window is up, the browser running the loop from then on.
    // Emscripten's own call would then end the program by throwing, which in Chromium costs a
    // millisecond of the start.
    noInitialRun: true,
    onRuntimeInitialized: function () {
      Module._main(0, 0);
    },
    postRun: build ? [function () { setTimeout(keepForOffline, 0); }] : []
  };
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports);
    }).then(receive, notLoaded);
    return {};
  };
  var program = document.createElement('script');
  program.src = ofThisBuild('tank.js');
  program.onerror = notLoaded;
  document.body.appendChild(program);
  makePlayfieldPixels();

  // The program's script or the program itself did not come, or did not compile.
  function notLoaded() {
    needs('Tank could not be loaded: reload the page to try again.');
  }

  // A server that sends the program as something other than application/wasm cannot have it
  // compiled as it arrives: then it is compiled once it is all there.
  function compile(file) {
    // As the page's preload asks for it, so that every engine takes the preloaded copy instead
    // of fetching it again: WebKit gives a fetch only a preload without crossorigin, and that
    // only to a no-cors fetch, and Chromium only to one with credentials included. The program
    // is the page's own, so the response can be read all the same.
    var asked = fetch(file, {mode: 'no-cors', credentials: 'include'});
    if (typeof WebAssembly.compileStreaming !== 'function') return asked.then(wholly);
    return WebAssembly.compileStreaming(asked).catch(function () {
      return fetch(file, {credentials: 'same-origin'}).then(wholly);
    });
  }
  function wholly(response) {
    if (!response.ok) throw new Error(response.statusText);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  }

  // A browser makes a canvas's pixels at its first drawing, some milliseconds for one the size of
  // the window: made now, while the program arrives and compiles, rather than at its first
  // picture. Sized as the program sizes it, and with the program's kind of drawing.
  function makePlayfieldPixels() {
    var playfield = document.getElementById('playfield');
    var box = playfield.getBoundingClientRect();
    var density = window.devicePixelRatio || 1;
    playfield.width = Math.round(box.width * density);
    playfield.height = Math.round(box.height * density);
    var drawing = playfield.getContext('2d', {alpha: false});
    drawing.save();
    drawing.restore();
  }

  // Kept for playing offline, where the browser lets the page keep files; where it does not
  // (storage off or full), the game still plays, only not offline. Asked for once the game has
  // started, so that the worker's copying of the site never holds the first picture back.
  function keepForOffline() {
    try {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    } catch (noWorkers) {
      // no service workers here: nothing to keep
    }
  }
})();
