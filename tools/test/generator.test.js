'use strict';
// Run with `npm test` inside tools/.
const test = require('node:test');
const assert = require('node:assert/strict');
const { isWater, makeWater, makeLand, rotateColumns, softenLandHighlights, LIT_LAND_LIMIT } = require('../earth-map');
const { rasteriseLand } = require('../land-mask');

const distance = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0);

// Every colour on a coarse grid, plus the edges where 255 blocks the easy fix.
function sampleColours() {
  const levels = [0, 1, 2, 37, 100, 128, 200, 253, 254, 255];
  const colours = [];
  for (const r of levels) for (const g of levels) for (const b of levels) colours.push([r, g, b]);
  return colours;
}

// The cheapest colour of the wanted class, by brute force over channels near the colour.
function cheapestBruteForce(colour, wantWater) {
  let best = Infinity;
  const near = (v) =>
    [...new Set([0, 1, v - 2, v - 1, v, v + 1, v + 2, 254, 255, ...colour, ...colour.map((c) => c + 1), ...colour.map((c) => c - 1)])].filter(
      (x) => x >= 0 && x <= 255,
    );
  for (const r of near(colour[0]))
    for (const g of near(colour[1]))
      for (const b of near(colour[2])) {
        if (isWater(r, g, b) === wantWater) best = Math.min(best, distance(colour, [r, g, b]));
      }
  return best;
}

test('nudges reach the wanted class at the least cost', () => {
  for (const colour of sampleColours()) {
    if (isWater(...colour)) {
      const land = makeLand(colour);
      assert.equal(isWater(...land), false, `${colour} -> ${land}`);
      assert.equal(distance(colour, land), cheapestBruteForce(colour, false), `${colour} -> ${land}`);
    } else {
      const water = makeWater(colour);
      assert.equal(isWater(...water), true, `${colour} -> ${water}`);
      assert.equal(distance(colour, water), cheapestBruteForce(colour, true), `${colour} -> ${water}`);
      assert.ok(water.every((v) => v >= 0 && v <= 255));
    }
  }
});

test('rotation moves column c to c + shift, wrapping', () => {
  const pixels = Uint8Array.from([0, 1, 2, 3, 10, 11, 12, 13]); // 4 x 2, one byte a pixel
  assert.deepEqual([...rotateColumns(pixels, 4, 2, 1, 1)], [3, 0, 1, 2, 13, 10, 11, 12]);
});

// A TopoJSON topology holding one land polygon, its arcs given as plain coordinates.
function topologyOf(...rings) {
  return {
    type: 'Topology',
    arcs: rings,
    objects: { land: { type: 'GeometryCollection', geometries: [{ type: 'Polygon', arcs: rings.map((_, i) => [i]) }] } },
  };
}

const W = 36,
  H = 18; // 10-degree pixels: column j is centred on -175 + 10 j
const at = (mask, lon, lat) => mask[Math.floor((90 - lat) / 10) * W + Math.floor((lon + 180) / 10)];

test('a ring across the antimeridian fills both edges of the map, nothing between', () => {
  const mask = rasteriseLand(
    topologyOf([
      [160, 10],
      [-160, 10],
      [-160, -10],
      [160, -10],
      [160, 10],
    ]),
    W,
    H,
  );
  assert.equal(at(mask, 175, 0), 1);
  assert.equal(at(mask, -175, 0), 1);
  assert.equal(at(mask, 0, 0), 0);
  assert.equal(
    mask.reduce((s, v) => s + v, 0),
    4 * 2,
  );
});

test('a ring that winds around the south pole fills the polar cap, with its hole cut out', () => {
  const coast = [
    [-180, -60],
    [-90, -60],
    [0, -60],
    [90, -60],
    [180, -60],
  ];
  const lake = [
    [-40, -70],
    [-40, -80],
    [-20, -80],
    [-20, -70],
    [-40, -70],
  ];
  const mask = rasteriseLand(topologyOf(coast, lake), W, H);
  assert.equal(at(mask, 0, -85), 1);
  assert.equal(at(mask, 123, -65), 1);
  assert.equal(at(mask, -35, -75), 0);
  assert.equal(at(mask, 0, -55), 0);
  assert.equal(
    mask.reduce((s, v) => s + v, 0),
    3 * W - 2,
  ); // the lake covers 2 x 1 pixels
});

test('softened land keeps its class and never saturates to white', () => {
  const colours = sampleColours().filter((c) => !isWater(...c));
  const rgb = Uint8Array.from(colours.flat());
  const mask = new Uint8Array(colours.length).fill(1);
  softenLandHighlights(rgb, mask);
  colours.forEach((before, i) => {
    const after = [rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]];
    assert.equal(isWater(...after), false, `${before} became water as ${after}`);
    assert.ok(Math.max(after[0], after[1]) <= LIT_LAND_LIMIT, `${before} -> ${after}`);
    if (Math.max(before[0], before[1]) <= 176) assert.deepEqual(after, before);
  });
});
