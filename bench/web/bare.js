// The floor that bench/run measures the game's page against: a canvas filling the viewport,
// one canvas pixel per device pixel, painted with the game's background (ButtonFace) and a picture
// where the game's tank stands, made as the game makes its pictures. Space starts a 10 ms clock
// of the game's kind; each tick moves a shell-sized picture right as the game moves its shell (a
// strip in the background colour over its old and new boxes, then the picture at its new place),
// and once the shell has left the window, lengthens by a shell's step the range of a horizontal
// scroll bar drawn at the bottom, which is all a shell past the edge changes on the game's screen.
// "s" stops the clock; any other key draws the tank's picture again, as a turn does. With
// TANK_TRACE in the query each tick is posted as a trace line, as the game posts its own. Once its
// first picture is drawn it registers a service worker keeping its files, as the game's page does
// once the game has started.
'use strict';

const kTickMs = 10;
const kShellStep = 10;
// Where the game's shell starts flying right from the tank's place at the start.
const kShell = {x: 49, y: 76, width: 27, height: 9};
const kKeyArea = {x: 8, y: 56, width: 41, height: 41};
// The game's bar: its thickness in CSS pixels, its colours, its shortest thumb.
const kBarThickness = 17;
const kTrough = '#f0f0f0';
const kThumb = '#cdcdcd';
const kGlyph = '#606060';
const kMinimumThumb = 8;

const canvas = document.getElementById('canvas');
const context = canvas.getContext('2d', {alpha: false});
const background = getComputedStyle(document.body).backgroundColor;
const tracing = new URLSearchParams(location.search).has('TANK_TRACE');

let scale = 1;
let shellX = kShell.x;
let barRange = 0; // 0 while the shell is inside the window
let thumbLength = 0;
let timer = 0;
let due = 0;

// A one-coloured picture of a size, made as the game makes its pictures: pixels put into a canvas
// of its own, drawn from there.
function picture(width, height, rgb) {
    const made = document.createElement('canvas');
    made.width = width;
    made.height = height;
    const pixels = new ImageData(width, height);
    for (let i = 0; i < pixels.data.length; i += 4) {
        pixels.data.set([...rgb, 255], i);
    }
    made.getContext('2d').putImageData(pixels, 0, 0);
    return made;
}

// The game's settled first picture holds the tank: without a picture of its size, the floor's
// start would show less than the game's.
const tank = picture(kKeyArea.width, kKeyArea.height, [64, 96, 48]);
const shell = picture(kShell.width, kShell.height, [96, 96, 96]);

function drawPicture(made, x, y) {
    context.drawImage(made, Math.round(x * scale), Math.round(y * scale));
}

function drawTank() {
    drawPicture(tank, kKeyArea.x, kKeyArea.y);
}

function fill(colour, x, y, width, height) {
    context.fillStyle = colour;
    context.fillRect(Math.round(x * scale), Math.round(y * scale), Math.round(width * scale),
                     Math.round(height * scale));
}

function viewWidth() {
    return canvas.width / scale;
}

// The bar as the game's own: arrows at both ends, the view at the left end of its range.
function barGeometry() {
    const thickness = Math.round(kBarThickness * scale);
    const trough = canvas.width - 2 * thickness;
    const page = canvas.width;
    const whole = Math.round(barRange * scale);
    const thumb = Math.min(trough, Math.max(Math.min(kMinimumThumb, trough),
                                            Math.floor(trough * page / whole)));
    return {thickness, top: canvas.height - thickness, thumb, inset: Math.max(1, thickness >> 3)};
}

// A solid triangle a third of the square wide, pointing left or right, in whole pixels.
function drawArrow(x, y, size, pointsRight) {
    context.fillStyle = kGlyph;
    const half = Math.max(1, Math.floor(size / 6));
    const middle = Math.floor(size / 2);
    for (let row = 0; row < half; ++row) {
        const span = 2 * (half - row) - 1;
        const across = middle - (half - row) + 1;
        const depth = middle - Math.floor(half / 2) + row;
        context.fillRect(pointsRight ? x + depth : x + size - 1 - depth, y + across, 1, span);
    }
}

function drawBar() {
    const {thickness, top, thumb, inset} = barGeometry();
    context.fillStyle = kTrough;
    context.fillRect(0, top, canvas.width, thickness);
    context.fillStyle = kThumb;
    context.fillRect(thickness, top + inset, thumb, thickness - 2 * inset);
    drawArrow(0, top, thickness, false);
    drawArrow(canvas.width - thickness, top, thickness, true);
    thumbLength = thumb;
}

function paintAll() {
    context.fillStyle = background;
    context.fillRect(0, 0, canvas.width, canvas.height);
    drawTank();
    if (barRange > 0) {
        drawBar();
    }
}

function fitCanvas() {
    scale = devicePixelRatio;
    canvas.width = Math.round(innerWidth * scale);
    canvas.height = Math.round(innerHeight * scale);
    paintAll();
}

let traced = '';
let times = [];
let posting = false;

// One request in flight at a time, each carrying every line that waited for it and the times the
// lines were written, as the game's page sends them.
function post() {
    if (posting || traced === '') {
        return;
    }
    const request = {method: 'POST', body: traced, headers: {'X-Tank-Times': times.join(' ')}};
    traced = '';
    times = [];
    posting = true;
    fetch('trace', request).catch(() => {}).finally(() => {
        posting = false;
        post();
    });
}

function trace(line) {
    if (tracing) {
        traced += line + '\n';
        times.push((performance.now() / 1000).toFixed(6));
        post();
    }
}

function step() {
    trace('tick bare');
    if (barRange === 0 && shellX < viewWidth()) {
        // The shell's old and new boxes, which touch: one strip.
        fill(background, shellX, kShell.y, kShell.width + kShellStep, kShell.height);
        shellX += kShellStep;
        drawPicture(shell, shellX, kShell.y);
        return;
    }
    if (barRange === 0) {
        barRange = viewWidth() + kShell.width;
        drawBar();
        return;
    }
    barRange += kShellStep;
    const {thickness, top, thumb, inset} = barGeometry();
    if (thumb !== thumbLength) {
        // Only the end of the thumb that moved.
        context.fillStyle = thumb < thumbLength ? kTrough : kThumb;
        context.fillRect(thickness + Math.min(thumb, thumbLength), top + inset,
                         Math.abs(thumbLength - thumb), thickness - 2 * inset);
        thumbLength = thumb;
    }
}

// Re-armed to the clock, 100 ticks a second, as the game's timers are: a tick late by a whole
// period or more is one tick, the missed ones merged into it as a system timer merges them;
// otherwise the next wait makes up for the lateness.
function tick() {
    const now = performance.now();
    due = now - due >= kTickMs ? now + kTickMs : due + kTickMs;
    timer = setTimeout(tick, Math.max(0, due - now));
    step();
}

function start() {
    if (timer === 0) {
        due = performance.now() + kTickMs;
        timer = setTimeout(tick, kTickMs);
    }
}

function stop() {
    clearTimeout(timer);
    timer = 0;
}

addEventListener('keydown', (event) => {
    if (event.key.length !== 1 || event.ctrlKey || event.altKey || event.metaKey) {
        return;
    }
    event.preventDefault();
    if (event.key === ' ') {
        start();
    } else if (event.key === 's') {
        stop();
    } else {
        drawTank();
    }
});
addEventListener('resize', fitCanvas);
fitCanvas();
canvas.focus();
setTimeout(() => {
    try {
        navigator.serviceWorker.register('sw.js').catch(() => {});
    } catch (noWorkers) {
        // no service workers here, as on the game's page: nothing to keep
    }
}, 0);
