'use strict';
// Paints the background: a dark sky with the real stars of the Yale Bright Star Catalogue
// (as shipped by Debian's xplanet) seen through a gnomonic (pinhole) camera, so the
// constellations keep their shapes. Orion sits in the left part of the frame, which the
// globe of the default view leaves free.

const fs = require('fs');

const CAMERA = {
  rightAscensionHours: 3.9, // centre of the frame
  declinationDegrees: 4,
  fieldDegrees: 86, // horizontal field of view
};

// Small deterministic generator (mulberry32): the same seed gives the same tints.
function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Rows of "Dec RA Mag ..." (degrees, hours, visual magnitude); '#' starts a comment.
function readCatalogue(path) {
  const stars = [];
  for (const line of fs.readFileSync(path, 'latin1').split('\n')) {
    const text = line.trim();
    if (!text || text.startsWith('#')) continue;
    const [dec, ra, mag] = text.split(/\s+/).map(Number);
    if ([dec, ra, mag].every(Number.isFinite)) stars.push({ dec, ra, mag });
  }
  return stars;
}

// Projects a star onto the picture plane; null when it lies behind the camera.
// East (growing right ascension) is to the left, as on a sky seen from inside.
function project(star, width, height) {
  const rad = Math.PI / 180;
  const a = star.ra * 15 * rad,
    d = star.dec * rad;
  const a0 = CAMERA.rightAscensionHours * 15 * rad,
    d0 = CAMERA.declinationDegrees * rad;
  const cosC = Math.sin(d0) * Math.sin(d) + Math.cos(d0) * Math.cos(d) * Math.cos(a - a0);
  if (cosC <= 0.2) return null;
  const xi = (Math.cos(d) * Math.sin(a - a0)) / cosC;
  const eta = (Math.cos(d0) * Math.sin(d) - Math.sin(d0) * Math.cos(d) * Math.cos(a - a0)) / cosC;
  const focal = width / 2 / Math.tan((CAMERA.fieldDegrees / 2) * rad);
  return { x: width / 2 - xi * focal, y: height / 2 - eta * focal };
}

// Typical star colours, blue-white to orange, with rough shares among naked-eye stars.
const TINTS = [
  { share: 0.25, rgb: [0.8, 0.87, 1.0] },
  { share: 0.35, rgb: [1.0, 1.0, 1.0] },
  { share: 0.25, rgb: [1.0, 0.95, 0.85] },
  { share: 0.15, rgb: [1.0, 0.82, 0.62] },
];

function pickTint(random) {
  let r = random();
  for (const tint of TINTS) {
    if ((r -= tint.share) < 0) return tint.rgb;
  }
  return TINTS[TINTS.length - 1].rgb;
}

// Adds one star as a small Gaussian spot; brighter stars get a wider spot.
function addStar(sky, width, height, x, y, magnitude, tint) {
  // Compressed (power 0.75) so the faint stars still show beside the bright ones.
  const flux = Math.pow(10, -0.3 * (magnitude - 1.0));
  const sigma = 0.55 + 0.45 * Math.min(2.5, Math.max(0, Math.log10(flux * 4 + 1)));
  const peak = (1100 * flux) / (sigma * sigma);
  const reach = Math.ceil(sigma * 4);
  for (let py = Math.floor(y) - reach; py <= Math.floor(y) + reach; py++) {
    if (py < 0 || py >= height) continue;
    for (let px = Math.floor(x) - reach; px <= Math.floor(x) + reach; px++) {
      if (px < 0 || px >= width) continue;
      const dx = px + 0.5 - x,
        dy = py + 0.5 - y;
      const light = peak * Math.exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
      for (let c = 0; c < 3; c++) sky[3 * (py * width + px) + c] += light * tint[c];
    }
  }
}

// Returns an RGB Uint8Array of width*height*3.
function paintSky(cataloguePath, width, height, seed) {
  const sky = new Float64Array(width * height * 3);
  // A faint glow towards the bottom keeps the sky from reading as a flat hole.
  for (let row = 0; row < height; row++) {
    const glow = row / (height - 1);
    for (let column = 0; column < width; column++) {
      const i = 3 * (row * width + column);
      sky[i] = 1 + 3 * glow;
      sky[i + 1] = 2 + 4 * glow;
      sky[i + 2] = 6 + 8 * glow;
    }
  }
  const random = seededRandom(seed);
  for (const star of readCatalogue(cataloguePath)) {
    const tint = pickTint(random); // drawn for every star so each keeps its tint
    const at = project(star, width, height);
    if (at) addStar(sky, width, height, at.x, at.y, star.mag, tint);
  }
  const rgb = new Uint8Array(sky.length);
  // Soft clipping: bright cores saturate smoothly instead of flattening.
  for (let i = 0; i < sky.length; i++) rgb[i] = Math.round(255 * (1 - Math.exp(-sky[i] / 255)));
  return rgb;
}

module.exports = { paintSky };
