'use strict';
// Builds the Earth texture: the Blue Marble map turned so that texture column 1070 is
// longitude 0, with every texel's colour agreeing with the land mask under the
// renderer's water rule.

// Column of the texture at which the render pass starts every row, for longitude 0.
const LONGITUDE_ZERO_COLUMN = 1070;

// The renderer's rule: water iff blue is strictly greater than red and than green.
function isWater(red, green, blue) {
  return blue > red && blue > green;
}

// Rotates a picture of `bytesPerPixel` bytes a pixel right by `shift` columns, with wrap.
function rotateColumns(pixels, width, height, shift, bytesPerPixel) {
  const out = new Uint8Array(pixels.length);
  for (let row = 0; row < height; row++) {
    for (let column = 0; column < width; column++) {
      const from = bytesPerPixel * (row * width + column);
      const to = bytesPerPixel * (row * width + ((column + shift) % width));
      for (let b = 0; b < bytesPerPixel; b++) out[to + b] = pixels[from + b];
    }
  }
  return out;
}

// Smallest change (sum of channel differences) that makes a land-coloured pixel water.
// Lowering blue or raising red or green never helps, so the answer is some blue level at
// or above today's with red and green cut to just under it; try them all. Among equal
// costs the highest level wins: it leaves red and green alone when it can, and it is
// usually blue one past the larger of them; with red or green at 255 they go down instead.
function makeWater([red, green, blue]) {
  let best = null,
    bestCost = Infinity;
  for (let level = 255; level >= Math.max(blue, 1); level--) {
    const cost = level - blue + Math.max(0, red - (level - 1)) + Math.max(0, green - (level - 1));
    if (cost < bestCost) {
      bestCost = cost;
      best = [Math.min(red, level - 1), Math.min(green, level - 1), level];
    }
  }
  return best;
}

// Smallest change that makes a water-coloured pixel land: blue down to the larger of red
// and green. Raising that channel instead costs the same; blue moves brightness least.
function makeLand([red, green, blue]) {
  return [red, green, Math.max(red, green)];
}

// Makes every texel's class match the mask. Returns, per direction, how many texels
// changed, their summed channel change and the largest change of one texel.
function nudgeToMask(rgb, mask) {
  const counts = { toWater: { texels: 0, steps: 0, largest: 0 }, toLand: { texels: 0, steps: 0, largest: 0 } };
  for (let i = 0; i < mask.length; i++) {
    const colour = [rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]];
    const water = isWater(...colour);
    const wantLand = mask[i] === 1;
    if (wantLand === !water) continue;
    const fixed = wantLand ? makeLand(colour) : makeWater(colour);
    let change = 0;
    for (let c = 0; c < 3; c++) {
      change += Math.abs(fixed[c] - colour[c]);
      rgb[3 * i + c] = fixed[c];
    }
    const tally = wantLand ? counts.toLand : counts.toWater;
    tally.texels++;
    tally.steps += change;
    tally.largest = Math.max(tally.largest, change);
  }
  return counts;
}

// The land curve lifts a texel by up to 1.15 where the light falls straight down, and a
// red above 221 then saturates to white: bright deserts would show as white blotches. The
// brightest land is compressed above a knee so its larger of red and green stays at 221 or
// below; all three channels scale together, so hue and the land class are kept (the same
// monotone scaling cannot lift blue above red or green).
const LIT_LAND_LIMIT = 221;
const KNEE = 176;

function softenLandHighlights(rgb, mask) {
  let softened = 0;
  for (let i = 0; i < mask.length; i++) {
    if (mask[i] !== 1) continue;
    const peak = Math.max(rgb[3 * i], rgb[3 * i + 1]);
    if (peak <= KNEE) continue;
    const target = KNEE + ((peak - KNEE) * (LIT_LAND_LIMIT - KNEE)) / (255 - KNEE);
    const factor = target / peak;
    for (let c = 0; c < 3; c++) rgb[3 * i + c] = Math.min(LIT_LAND_LIMIT, Math.floor(rgb[3 * i + c] * factor));
    softened++;
  }
  return softened;
}

// `source` is a standard map (left edge at 180 W) of width W; `sourceMask` its land mask
// on the same grid. Source column W/2 has its centre just east of longitude 0, so it
// moves to column 1070; the one west of it lands on 1069, the last column of a row.
function buildEarthMap(source, sourceMask, width, height) {
  const shift = LONGITUDE_ZERO_COLUMN - width / 2;
  const rgb = rotateColumns(source, width, height, shift, 3);
  const mask = rotateColumns(sourceMask, width, height, shift, 1);
  const counts = nudgeToMask(rgb, mask);
  const softened = softenLandHighlights(rgb, mask);
  return { rgb, mask, counts, shift, softened };
}

module.exports = {
  buildEarthMap,
  isWater,
  makeWater,
  makeLand,
  rotateColumns,
  softenLandHighlights,
  LONGITUDE_ZERO_COLUMN,
  LIT_LAND_LIMIT,
};
