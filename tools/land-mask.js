'use strict';
// Rasterises Natural Earth land polygons (world-atlas TopoJSON) into an equirectangular
// mask whose column j, row r stand for the pixel centre
//   longitude = -180 + (j + 0.5) * 360 / W,   latitude = 90 - (r + 0.5) * 180 / H,
// the same grid as a standard map whose left edge is 180 W.

const topojson = require('topojson-client');

// Shortest signed step between two longitudes: world-atlas rings are stitched across
// the antimeridian, so a jump of more than 180 degrees is a crossing, not a real edge.
function longitudeStep(from, to) {
  let d = to - from;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Unwraps a ring onto one continuous longitude axis. A ring that winds once around the
// globe (Antarctica) circles a pole; it is closed along that pole so it bounds an area
// on the plane too.
function unwrapRing(ring) {
  const points = [[ring[0][0], ring[0][1]]];
  let latitudeSum = ring[0][1];
  for (let i = 1; i < ring.length; i++) {
    const previous = points[points.length - 1];
    points.push([previous[0] + longitudeStep(ring[i - 1][0], ring[i][0]), ring[i][1]]);
    latitudeSum += ring[i][1];
  }
  const winding = points[points.length - 1][0] - points[0][0];
  if (Math.abs(winding) > 180) {
    const pole = latitudeSum < 0 ? -90 : 90;
    points.push([points[points.length - 1][0], pole], [points[0][0], pole]);
  }
  return points;
}

// Toggles every pixel whose centre lies inside the ring (even-odd rule on one ring).
// Columns wrap at W, so spans that run past +-180 land on the other edge of the map.
function toggleRing(mask, width, height, ring) {
  const pts = unwrapRing(ring).map(([lon, lat]) => [((lon + 180) / 360) * width - 0.5, ((90 - lat) / 180) * height - 0.5]);
  let top = Infinity,
    bottom = -Infinity;
  for (const [, v] of pts) {
    top = Math.min(top, v);
    bottom = Math.max(bottom, v);
  }
  const firstRow = Math.max(0, Math.ceil(top));
  const lastRow = Math.min(height - 1, Math.floor(bottom));
  for (let row = firstRow; row <= lastRow; row++) {
    const crossings = [];
    for (let i = 0; i < pts.length; i++) {
      const [u0, v0] = pts[i];
      const [u1, v1] = pts[(i + 1) % pts.length];
      // Half-open in v so a vertex exactly on a row centre counts once.
      if ((v0 <= row && row < v1) || (v1 <= row && row < v0)) {
        crossings.push(u0 + ((row - v0) / (v1 - v0)) * (u1 - u0));
      }
    }
    crossings.sort((a, b) => a - b);
    for (let k = 0; k + 1 < crossings.length; k += 2) {
      // A span never covers more than the whole map, so no pixel is toggled twice.
      const last = Math.min(Math.ceil(crossings[k + 1]) - 1, Math.ceil(crossings[k]) + width - 1);
      for (let u = Math.ceil(crossings[k]); u <= last; u++) {
        const column = ((u % width) + width) % width;
        mask[row * width + column] ^= 1;
      }
    }
  }
}

// Returns a Uint8Array of width*height with 1 for land and 0 for water.
function rasteriseLand(topology, width, height) {
  const land = topojson.feature(topology, topology.objects.land);
  const mask = new Uint8Array(width * height);
  for (const feature of land.features) {
    const geometry = feature.geometry;
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
    // Polygons of a MultiPolygon are disjoint and holes lie inside their shells, so
    // toggling every ring gives land exactly where an odd number of rings enclose a point.
    for (const polygon of polygons) {
      for (const ring of polygon) toggleRing(mask, width, height, ring);
    }
  }
  return mask;
}

module.exports = { rasteriseLand };
