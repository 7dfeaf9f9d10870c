#!/usr/bin/env node
'use strict';
// Makes the sample pictures under samples/ from public-domain sources:
//   EarthMap.png   Blue Marble (xplanet-images), turned so column 1070 is longitude 0,
//                  land and water classes agreeing with the Natural Earth land mask
//   land_mask.png  that mask (white land, black water) on the texture's grid
//   Conus.png      a dark sky with the Bright Star Catalogue's stars (xplanet)
// The output is the same on every run; the build turns the PNGs into 24-bit BMPs.

const fs = require('fs');
const path = require('path');
const jpeg = require('jpeg-js');
const { PNG } = require('pngjs');
const { rasteriseLand } = require('./land-mask');
const { buildEarthMap } = require('./earth-map');
const { paintSky } = require('./starfield');

const BLUE_MARBLE = '/usr/share/xplanet/images/earth.jpg';
const STAR_CATALOGUE = '/usr/share/xplanet/stars/BSC';
const LAND = require.resolve('world-atlas/land-50m.json');
const OUT = path.resolve(__dirname, '..', 'samples');

const EARTH_WIDTH = 2048,
  EARTH_HEIGHT = 1024;
const SKY_WIDTH = 1024,
  SKY_HEIGHT = 768;
const SKY_SEED = 1070;

// channels: 3 for RGB, 1 for grey.
function writePng(file, width, height, pixels, channels) {
  const png = new PNG({ width, height, colorType: channels === 3 ? 2 : 0, inputHasAlpha: false });
  png.data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    for (let c = 0; c < 3; c++) png.data[4 * i + c] = pixels[channels * i + (channels === 3 ? c : 0)];
    png.data[4 * i + 3] = 255;
  }
  fs.writeFileSync(file, PNG.sync.write(png, { colorType: channels === 3 ? 2 : 0, deflateLevel: 9 }));
  console.log(`wrote ${path.relative(process.cwd(), file)} (${width} x ${height})`);
}

function readSource(file) {
  if (!fs.existsSync(file)) {
    throw new Error(`${file} is missing: install the Debian packages xplanet and xplanet-images`);
  }
  return fs.readFileSync(file);
}

function makeEarthMap() {
  const picture = jpeg.decode(readSource(BLUE_MARBLE), { formatAsRGBA: false, useTArray: true });
  if (picture.width !== EARTH_WIDTH || picture.height !== EARTH_HEIGHT) {
    throw new Error(`${BLUE_MARBLE} is ${picture.width} x ${picture.height}, expected ${EARTH_WIDTH} x ${EARTH_HEIGHT}`);
  }
  const topology = JSON.parse(fs.readFileSync(LAND, 'utf8'));
  const sourceMask = rasteriseLand(topology, EARTH_WIDTH, EARTH_HEIGHT);
  const earth = buildEarthMap(picture.data, sourceMask, EARTH_WIDTH, EARTH_HEIGHT);
  writePng(path.join(OUT, 'EarthMap.png'), EARTH_WIDTH, EARTH_HEIGHT, earth.rgb, 3);
  writePng(
    path.join(OUT, 'land_mask.png'),
    EARTH_WIDTH,
    EARTH_HEIGHT,
    earth.mask.map((m) => m * 255),
    1,
  );
  const landTexels = earth.mask.reduce((sum, m) => sum + m, 0);
  console.log(`columns shifted by ${earth.shift}; land ${landTexels} of ${earth.mask.length} texels`);
  console.log(`softened ${earth.softened} bright land texels`);
  for (const [direction, tally] of Object.entries(earth.counts)) {
    const mean = tally.texels ? (tally.steps / tally.texels).toFixed(2) : '0';
    console.log(`nudged ${direction}: ${tally.texels} texels, mean change ${mean}, largest ${tally.largest}` + ' (sum of channel differences)');
  }
}

function makeBackground() {
  readSource(STAR_CATALOGUE);
  const sky = paintSky(STAR_CATALOGUE, SKY_WIDTH, SKY_HEIGHT, SKY_SEED);
  writePng(path.join(OUT, 'Conus.png'), SKY_WIDTH, SKY_HEIGHT, sky, 3);
}

try {
  makeEarthMap();
  makeBackground();
} catch (error) {
  console.error(`make-sample-pictures: ${error.message}`);
  process.exit(1);
}
