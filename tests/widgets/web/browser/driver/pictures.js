// Pictures for the tests to draw: every pixel unlike its neighbours (a one-pixel checkerboard in
// one channel), so that any smoothing or shift shows.
'use strict';

function patternPixel(x, y) {
  return [(x * 37 + y * 11) & 0xff, ((x * 5) ^ (y * 13)) & 0xff, (x + y) % 2 ? 0xff : 0x00];
}

// {width, height, rgb (Uint8Array, rows from the top)}.
function patternPicture(width, height) {
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rgb.set(patternPixel(x, y), (y * width + x) * 3);
  }
  return {width, height, rgb};
}

function rgbNumber([r, g, b]) {
  return (r << 16) | (g << 8) | b;
}

module.exports = {patternPixel, patternPicture, rgbNumber};
