// The floor that bench/run-web measures the game's page against: a canvas filling the viewport,
// one canvas pixel per device pixel, painted with the game's background (ButtonFace) and nothing
// else. Space starts a 10 ms clock of the game's kind; each tick draws a shell-sized strip in the
// background colour where a shell flying right would be, and once that strip has left the window,
// lengthens by a shell's step the range of a horizontal scroll bar drawn at the bottom, which is
// all a shell past the edge changes on the game's screen. "s" stops the clock; any other key
// repaints a tank-sized box, as a turn does. With TANK_TRACE in the query each tick is posted as
// a trace line, as the game posts its own.
'use strict';

const kTickMs = 10;
const kShellStep = 10;
const kShell = {x: 28, y: 248, width: 27, height: 9};
const kKeyArea = {x: 8, y: 56, width: 41, height: 41};
const kBarThickness = 17;
const kTrough = 'rgb(220, 220, 220)';
const kThumb = 'rgb(190, 190, 190)';
const kArrow = 'rgb(96, 96, 96)';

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
    const thumb = Math.max(thickness, Math.round(trough * canvas.width / (barRange * scale)));
    return {thickness, top: canvas.height - thickness, thumb};
}

function drawArrow(x, y, size, pointsRight) {
    context.fillStyle = background;
    context.fillRect(x, y, size, size);
    const middle = y + size / 2;
    const reach = size / 4;
    const tip = pointsRight ? x + size / 2 + reach / 2 : x + size / 2 - reach / 2;
    const base = pointsRight ? tip - reach : tip + reach;
    context.fillStyle = kArrow;
    context.beginPath();
    context.moveTo(tip, middle);
    context.lineTo(base, middle - reach);
    context.lineTo(base, middle + reach);
    context.fill();
}

function drawBar() {
    const {thickness, top, thumb} = barGeometry();
    drawArrow(0, top, thickness, false);
    drawArrow(canvas.width - thickness, top, thickness, true);
    context.fillStyle = kTrough;
    context.fillRect(thickness, top, canvas.width - 2 * thickness, thickness);
    context.fillStyle = kThumb;
    context.fillRect(thickness, top, thumb, thickness);
    thumbLength = thumb;
}

function paintAll() {
    context.fillStyle = background;
    context.fillRect(0, 0, canvas.width, canvas.height);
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
let posting = false;

// One request in flight at a time, each carrying every line that waited for it.
function post() {
    if (posting || traced === '') {
        return;
    }
    const body = traced;
    traced = '';
    posting = true;
    fetch('trace', {method: 'POST', body}).catch(() => {}).finally(() => {
        posting = false;
        post();
    });
}

function trace(line) {
    if (tracing) {
        traced += line + '\n';
        post();
    }
}

function step() {
    trace('tick bare');
    if (barRange === 0 && shellX < viewWidth()) {
        // The shell's old and new boxes, which touch: one strip.
        fill(background, shellX, kShell.y, kShell.width + kShellStep, kShell.height);
        shellX += kShellStep;
        return;
    }
    if (barRange === 0) {
        barRange = viewWidth() + kShell.width;
        drawBar();
        return;
    }
    barRange += kShellStep;
    const {thickness, top, thumb} = barGeometry();
    if (thumb !== thumbLength) {
        // Only the end of the thumb that moved.
        const from = thickness + Math.min(thumb, thumbLength);
        context.fillStyle = thumb < thumbLength ? kTrough : kThumb;
        context.fillRect(from, top, Math.abs(thumbLength - thumb), thickness);
        thumbLength = thumb;
    }
}

// Re-armed to the clock, 100 ticks a second; a tick that comes late is one tick, and the times it
// missed are dropped rather than made up in a burst, as a system timer merges late ticks.
function tick() {
    const now = performance.now();
    due += kTickMs;
    while (due <= now) {
        due += kTickMs;
    }
    timer = setTimeout(tick, due - now);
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
        fill(background, kKeyArea.x, kKeyArea.y, kKeyArea.width, kKeyArea.height);
    }
});
addEventListener('resize', fitCanvas);
fitCanvas();
canvas.focus();
