// Runs in the page before its own scripts: what the driver reads there besides the probe's log.
'use strict';
window.probeLog = [];
// Every keydown, to read after the page has handled it whether the browser's own action was
// prevented.
window.probeKeys = [];
window.addEventListener('keydown', (event) => window.probeKeys.push(event), true);
// The wheel's events come to the page after the browser has answered for them: counted, to wait
// for them.
let wheels = 0;
window.addEventListener('wheel', () => ++wheels, {capture: true, passive: true});
// Every timer and frame callback that runs, to see that an idle page runs none.
let callbacksRun = 0;
for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
  const schedule = window[name];
  window[name] = function (callback, ...rest) {
    const counted = typeof callback === 'function'
        ? function (...args) { ++callbacksRun; return callback.apply(this, args); }
        : callback;
    return schedule.call(window, counted, ...rest);
  };
}
window.probeDriver = {
  get callbacksRun() { return callbacksRun; },
  get wheels() { return wheels; },
  keys() {
    return window.probeKeys.map((event) => ({key: event.key, prevented: event.defaultPrevented}));
  },
  // The canvas's pixels in a rectangle, RGBA, as base64.
  pixels(x, y, width, height) {
    const canvas = document.getElementById('playfield');
    const bytes = canvas.getContext('2d').getImageData(x, y, width, height).data;
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  },
  // The system colour as the browser computes it for an element of this page.
  systemColour(name) {
    const element = document.createElement('span');
    element.style.color = name;
    document.body.appendChild(element);
    const parts = getComputedStyle(element).color.match(/\d+/g).slice(0, 3).map(Number);
    element.remove();
    return parts;
  },
  // Where an element stands, in CSS pixels.
  box(id) {
    const box = document.getElementById(id).getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  },
};
