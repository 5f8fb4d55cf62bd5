// The page's side of the widget set: the canvas, the browser's events, timers, pictures and the
// error box. Every event is handed to the program through one of its tank_on_* calls, which run
// the handler and repaint; nothing here decides anything about the game.
mergeInto(LibraryManager.library, {
  $TankPage__deps: ['malloc'],
  $TankPage: {
    window: 0,
    ended: false,
    canvas: null,
    context: null,
    pictures: [],
    // By number. A plain object: Emscripten writes this library out as text, and a Map would
    // arrive as an empty object.
    timers: {},
    nextTimer: 1,
    call: 0,
    keyBuffer: 0,
    errors: [],
    listening: false,

    text: function (pointer) {
      if (!pointer) return '';
      var end = pointer;
      while (HEAPU8[end]) ++end;
      return new TextDecoder().decode(HEAPU8.subarray(pointer, end));
    },
    newText: function (text) {
      var bytes = new TextEncoder().encode(text);
      var pointer = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, pointer);
      HEAPU8[pointer + bytes.length] = 0;
      return pointer;
    },
    colour: function (rgb) {
      return '#' + (rgb + 0x1000000).toString(16).slice(1);
    },
    density: function () {
      return window.devicePixelRatio || 1;
    },
    // An event reaches the program only while it runs and no error box holds the keyboard.
    live: function () {
      return !TankPage.ended && TankPage.window !== 0;
    },
    boxOpen: function () {
      var box = document.getElementById('error-box');
      return box !== null && box.open;
    },

    // Hands a key to the program; whether the page keeps it from the browser.
    typeKey: function (key, modifiers) {
      if (!TankPage.live() || TankPage.boxOpen()) return false;
      var bytes = new TextEncoder().encode(key);
      // Longer names are keys that type nothing.
      if (bytes.length > 31) bytes = new TextEncoder().encode('Unidentified');
      if (!TankPage.keyBuffer) TankPage.keyBuffer = _malloc(32);
      HEAPU8.set(bytes, TankPage.keyBuffer);
      HEAPU8[TankPage.keyBuffer + bytes.length] = 0;
      return _tank_on_key(TankPage.window, TankPage.keyBuffer, modifiers) !== 0;
    },
    onKey: function (event) {
      if (event.isComposing || event.keyCode === 229) return;
      // A keyboard is there: the on-screen keys give way to it.
      if (!TankPage.keyboardSeen) {
        TankPage.keyboardSeen = true;
        TankPage.showTouchControls();
      }
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0) |
                      (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
      if (TankPage.typeKey(event.key, modifiers) ||
          (TankPage.framed && TankPage.scrollingKeys.indexOf(event.key) >= 0)) {
        event.preventDefault();
      }
    },
    // In another site's frame the page has nothing to scroll, so the browser would scroll the
    // site around it instead.
    framed: false,
    scrollingKeys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
                    'Home', 'End'],
    watchFrame: function () {
      try {
        TankPage.framed = window.self !== window.top;
      } catch (crossOrigin) {
        TankPage.framed = true;
      }
      if (!TankPage.framed) return;
      var note = document.getElementById('focus-note');
      function update() {
        note.hidden = document.hasFocus();
      }
      window.addEventListener('focus', update);
      window.addEventListener('blur', update);
      update();
    },
    // On-screen keys where the main pointer is a finger and no keyboard has been seen. Each types
    // its character as the key does, and repeats while held at a keyboard's usual rate; each
    // follows its own finger, so that one can drive while another fires.
    keyboardSeen: false,
    coarse: null,
    // Each key's letting go, for when the page loses its fingers all at once.
    letGo: [],
    showTouchControls: function () {
      var controls = document.getElementById('touch-controls');
      if (!controls) return;
      controls.hidden = TankPage.keyboardSeen || !TankPage.coarse || !TankPage.coarse.matches;
      // A hidden key would go on repeating for a finger that can no longer lift off it.
      if (controls.hidden) TankPage.letGoOfKeys();
    },
    letGoOfKeys: function () {
      TankPage.letGo.forEach(function (letGo) { letGo(); });
    },
    watchTouch: function () {
      // Safari zooms at a double tap and shows its magnifier at a long press whatever touch-action
      // says, and pinches with its own gesture events: a touch that starts on the game is the
      // game's alone. Its pointer events come before the touch's and still arrive.
      function keep(event) { event.preventDefault(); }
      document.addEventListener('gesturestart', keep);
      ['playfield', 'touch-controls'].forEach(function (id) {
        var element = document.getElementById(id);
        if (element) element.addEventListener('touchstart', keep, {passive: false});
      });
      // The system takes the fingers (a swipe home, a call) or the player leaves the page: no key
      // stays held, none of its lifts may ever arrive.
      window.addEventListener('blur', TankPage.letGoOfKeys);
      window.addEventListener('pagehide', TankPage.letGoOfKeys);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') TankPage.letGoOfKeys();
      });
      if (!window.matchMedia) return;
      TankPage.coarse = window.matchMedia('(pointer: coarse)');
      TankPage.coarse.addEventListener('change', TankPage.showTouchControls);
      document.querySelectorAll('#touch-controls [data-key]').forEach(function (button) {
        var repeat = 0;
        var finger = null;
        function letGo() {
          if (finger === null) return;
          var was = finger;
          finger = null;
          clearTimeout(repeat);
          button.classList.remove('held');
          if (button.hasPointerCapture(was)) button.releasePointerCapture(was);
        }
        function stop(event) {
          if (finger === event.pointerId) letGo();
        }
        function again(delay) {
          repeat = setTimeout(function () {
            TankPage.typeKey(button.dataset.key, 0);
            again(33);
          }, delay);
        }
        TankPage.letGo.push(letGo);
        button.addEventListener('pointerdown', function (event) {
          event.preventDefault();
          if (finger !== null) return;
          finger = event.pointerId;
          button.setPointerCapture(event.pointerId);
          button.classList.add('held');
          TankPage.typeKey(button.dataset.key, 0);
          again(500);
        });
        button.addEventListener('pointerup', stop);
        button.addEventListener('pointercancel', stop);
        button.addEventListener('lostpointercapture', stop);
        // Where the system's cancel comes as a touch's alone. A touch's events go to where it
        // began, and one finger holds a key at a time.
        button.addEventListener('touchcancel', letGo);
        button.addEventListener('contextmenu', keep);
      });
      TankPage.showTouchControls();
    },
    canvasPoint: function (event) {
      var canvas = TankPage.canvas;
      var box = canvas.getBoundingClientRect();
      var x = box.width > 0 ? (event.clientX - box.left) * canvas.width / box.width : 0;
      var y = box.height > 0 ? (event.clientY - box.top) * canvas.height / box.height : 0;
      return [Math.floor(x), Math.floor(y)];
    },
    onPointer: function (kind, event) {
      if (!TankPage.live()) return;
      if (kind === 0) {
        if (event.button !== 0) return;
        TankPage.canvas.setPointerCapture(event.pointerId);
        TankPage.canvas.focus();
      } else if (!TankPage.canvas.hasPointerCapture(event.pointerId)) {
        return;
      }
      var at = TankPage.canvasPoint(event);
      _tank_on_pointer(TankPage.window, kind, at[0], at[1]);
    },
    onWheel: function (event) {
      if (event.ctrlKey) return; // the browser's zoom
      if (TankPage.framed) event.preventDefault();
      if (!TankPage.live()) return;
      var delta = event.deltaY !== 0 ? event.deltaY : event.deltaX;
      // A desktop's wheel moves three lines a notch; a notch is 100 pixels where the browser
      // counts in pixels.
      var lines = event.deltaMode === 1 ? delta : event.deltaMode === 2 ? delta * 30 : delta * 3 / 100;
      var at = TankPage.canvasPoint(event);
      _tank_on_wheel(TankPage.window, at[0], at[1], lines);
    },
    // One canvas pixel per device pixel, measured where the browser can say it exactly.
    onResize: function (entries) {
      var canvas = TankPage.canvas;
      var entry = entries[entries.length - 1];
      var width = Math.round(entry.contentRect.width * TankPage.density());
      var height = Math.round(entry.contentRect.height * TankPage.density());
      // The device pixels' own count settles the rounding; where it disagrees by more than that
      // (Chromium's emulated densities leave it in CSS pixels), the product holds.
      var exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
        width = exact.inlineSize;
        height = exact.blockSize;
      }
      // The first report, once the page is laid out, mostly finds the size that the program
      // started with and painted its first picture at.
      if (width === canvas.width && height === canvas.height) return;
      canvas.width = width;
      canvas.height = height;
      TankPage.context = null;
      if (TankPage.live()) _tank_on_resize(TankPage.window);
    },
    // A picture's canvas is made when it is first drawn: the start shows only the tank, and
    // making the others' canvases with it held the first picture back.
    canvasOf: function (picture) {
      if (picture && !picture.canvas) {
        picture.canvas = document.createElement('canvas');
        picture.canvas.width = picture.pixels.width;
        picture.canvas.height = picture.pixels.height;
        picture.canvas.getContext('2d').putImageData(picture.pixels, 0, 0);
        picture.pixels = null;
      }
      return picture && picture.canvas;
    },
    draw: function () {
      if (!TankPage.context) {
        TankPage.context = TankPage.canvas.getContext('2d', {alpha: false});
        TankPage.context.imageSmoothingEnabled = false;
      }
      return TankPage.context;
    },
    listen: function () {
      if (TankPage.listening) return;
      TankPage.listening = true;
      var canvas = document.getElementById('playfield');
      TankPage.canvas = canvas;
      // The start script has sized it already, where there is one: a canvas given a size, even
      // the one it has, makes its pixels anew.
      var box = canvas.getBoundingClientRect();
      var width = Math.round(box.width * TankPage.density());
      var height = Math.round(box.height * TankPage.density());
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      window.addEventListener('keydown', TankPage.onKey);
      // A click anywhere gives the game the keyboard (in a frame, the first one does).
      window.addEventListener('pointerdown', function () { canvas.focus(); });
      TankPage.watchFrame();
      TankPage.watchTouch();
      canvas.addEventListener('pointerdown', function (event) { TankPage.onPointer(0, event); });
      canvas.addEventListener('pointermove', function (event) { TankPage.onPointer(1, event); });
      canvas.addEventListener('pointerup', function (event) { TankPage.onPointer(2, event); });
      canvas.addEventListener('pointercancel', function (event) { TankPage.onPointer(2, event); });
      canvas.addEventListener('wheel', TankPage.onWheel, {passive: false});
      canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      var observer = new ResizeObserver(TankPage.onResize);
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (notThere) {
        observer.observe(canvas);
      }
      if (window.matchMedia) {
        window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', function () {
          if (TankPage.live()) _tank_on_colours(TankPage.window);
        });
      }
    },
    showNextError: function () {
      var box = document.getElementById('error-box');
      if (box.open || TankPage.errors.length === 0) return;
      var next = TankPage.errors.shift();
      document.getElementById('error-title').textContent = next[0];
      document.getElementById('error-message').textContent = next[1];
      box.showModal();
      document.getElementById('error-ok').focus();
    }
  },

  tank_page_set_title__deps: ['$TankPage'],
  tank_page_set_title: function (title) {
    document.title = TankPage.text(title);
  },
  tank_page_test_hooks__deps: ['$TankPage'],
  tank_page_test_hooks: function () {
    var lines = '';
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      if (/^TANK_[A-Z_]+$/.test(name)) lines += name + '=' + value.replace(/\n/g, ' ') + '\n';
    });
    return TankPage.newText(lines);
  },
  tank_page_density__deps: ['$TankPage'],
  tank_page_density: function () {
    return TankPage.density();
  },
  tank_page_button_face: function () {
    var probe = document.createElement('span');
    probe.style.color = 'ButtonFace';
    probe.style.display = 'none';
    document.body.appendChild(probe);
    var parts = getComputedStyle(probe).color.match(/\d+(\.\d+)?/g) || [239, 239, 239];
    probe.remove();
    return (Math.round(parts[0]) << 16 | Math.round(parts[1]) << 8 | Math.round(parts[2])) >>> 0;
  },

  tank_window_open__deps: ['$TankPage'],
  tank_window_open: function (target) {
    TankPage.window = target;
    if (target) TankPage.listen();
  },
  tank_window_show__deps: ['$TankPage'],
  tank_window_show: function () {
    TankPage.canvas.style.visibility = 'visible';
    // In another site's frame the keyboard stays with that site until the player picks the game.
    if (TankPage.framed) return;
    // Moved once the first picture is out: Firefox takes some 6 ms over it, which the start need
    // not wait for (the keys reach the game from the window meanwhile). An error box shown since
    // holds the keyboard itself.
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (TankPage.live() && !TankPage.boxOpen()) TankPage.canvas.focus();
      }, 0);
    });
  },
  tank_window_size__deps: ['$TankPage'],
  tank_window_size: function (width, height) {
    HEAP32[width >> 2] = TankPage.canvas.width;
    HEAP32[height >> 2] = TankPage.canvas.height;
  },
  tank_window_frame__deps: ['$TankPage'],
  tank_window_frame: function (box) {
    var density = TankPage.density();
    HEAP32[box >> 2] = Math.round(window.screenX * density);
    HEAP32[(box >> 2) + 1] = Math.round(window.screenY * density);
    HEAP32[(box >> 2) + 2] = Math.round(window.outerWidth * density);
    HEAP32[(box >> 2) + 3] = Math.round(window.outerHeight * density);
  },

  tank_canvas_begin__deps: ['$TankPage'],
  tank_canvas_begin: function (rects, count) {
    var context = TankPage.draw();
    context.save();
    context.beginPath();
    for (var i = 0; i < count; ++i) {
      var at = (rects >> 2) + 4 * i;
      context.rect(HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    }
    context.clip();
  },
  tank_canvas_fill__deps: ['$TankPage'],
  tank_canvas_fill: function (x, y, width, height, rgb) {
    var context = TankPage.draw();
    context.fillStyle = TankPage.colour(rgb);
    context.fillRect(x, y, width, height);
  },
  tank_canvas_draw_picture__deps: ['$TankPage'],
  tank_canvas_draw_picture: function (picture, sourceX, sourceY, width, height, x, y) {
    var pixels = TankPage.canvasOf(TankPage.pictures[picture]);
    if (pixels) {
      TankPage.draw().drawImage(pixels, sourceX, sourceY, width, height, x, y, width, height);
    }
  },
  tank_canvas_arrow__deps: ['$TankPage'],
  tank_canvas_arrow: function (x, y, size, direction, rgb) {
    // A solid triangle, a third of the square wide, in whole pixels so that it stays crisp.
    var context = TankPage.draw();
    context.fillStyle = TankPage.colour(rgb);
    var half = Math.max(1, Math.floor(size / 6));
    var middle = Math.floor(size / 2);
    for (var row = 0; row < half; ++row) {
      var span = 2 * (half - row) - 1;
      var across = middle - (half - row) + 1;
      var depth = middle - Math.floor(half / 2) + row;
      if (direction === 0) context.fillRect(x + size - 1 - depth, y + across, 1, span);
      else if (direction === 2) context.fillRect(x + depth, y + across, 1, span);
      else if (direction === 1) context.fillRect(x + across, y + size - 1 - depth, span, 1);
      else context.fillRect(x + across, y + depth, span, 1);
    }
  },
  tank_canvas_end__deps: ['$TankPage'],
  tank_canvas_end: function () {
    TankPage.draw().restore();
  },

  tank_picture_make__deps: ['$TankPage'],
  tank_picture_make: function (rgba, width, height) {
    // A canvas without pixels cannot be drawn from (nor ImageData made of none): such a picture
    // draws nothing.
    var picture = null;
    if (width > 0 && height > 0) {
      var pixels = new ImageData(width, height);
      pixels.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
      picture = {pixels: pixels, canvas: null};
    }
    TankPage.pictures.push(picture);
    return TankPage.pictures.length - 1;
  },
  tank_picture_free__deps: ['$TankPage'],
  tank_picture_free: function (picture) {
    TankPage.pictures[picture] = null;
  },

  tank_timer_start__deps: ['$TankPage'],
  tank_timer_start: function (client, period) {
    var id = TankPage.nextTimer++;
    var timer = {due: performance.now() + period, handle: 0};
    function fire() {
      var now = performance.now();
      // Late by a whole period or more (a busy or hidden page): the missed ticks are merged into
      // this one, as a system timer's are; otherwise the next wait makes up for the lateness.
      timer.due = now - timer.due >= period ? now + period : timer.due + period;
      timer.handle = setTimeout(fire, Math.max(0, timer.due - now));
      if (TankPage.live()) _tank_on_tick(TankPage.window, client);
    }
    timer.handle = setTimeout(fire, period);
    TankPage.timers[id] = timer;
    return id;
  },
  tank_timer_stop__deps: ['$TankPage'],
  tank_timer_stop: function (id) {
    var timer = TankPage.timers[id];
    if (timer) {
      clearTimeout(timer.handle);
      delete TankPage.timers[id];
    }
  },
  tank_window_call_after__deps: ['$TankPage'],
  tank_window_call_after: function (delay) {
    clearTimeout(TankPage.call);
    TankPage.call = setTimeout(function () {
      TankPage.call = 0;
      if (TankPage.live()) _tank_on_call(TankPage.window);
    }, delay);
  },
  tank_window_cancel_call__deps: ['$TankPage'],
  tank_window_cancel_call: function () {
    clearTimeout(TankPage.call);
    TankPage.call = 0;
  },

  tank_error_box_show__deps: ['$TankPage'],
  tank_error_box_show: function (caption, message) {
    if (TankPage.ended) return;
    var box = document.getElementById('error-box');
    if (!box.dataset.ready) {
      box.dataset.ready = '1';
      box.addEventListener('close', function () {
        TankPage.showNextError();
        if (!TankPage.boxOpen() && TankPage.canvas) TankPage.canvas.focus();
      });
    }
    TankPage.errors.push([caption ? TankPage.text(caption) : document.title, TankPage.text(message)]);
    TankPage.showNextError();
  },
  tank_page_quit__deps: ['$TankPage'],
  tank_page_quit: function () {
    TankPage.ended = true;
    TankPage.errors = [];
    Object.keys(TankPage.timers).forEach(function (id) { clearTimeout(TankPage.timers[id].handle); });
    TankPage.timers = {};
    var box = document.getElementById('error-box');
    if (box && box.open) box.close();
  }
});
