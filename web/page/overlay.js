// The layer over the view: the coverage map with its legend, the drawing aids from the
// core's OverlayOf (axes, light, rim), and the inspector's marks. The view picture itself is
// never touched. The map and the aids are asked of the worker for the picture shown, once no
// pass or frame is under way; they are drawn only while that picture is on screen.
import { on } from './events.js';
import { VIEW_HEIGHT, VIEW_WIDTH, viewVersion } from './view.js';
import { showBusy } from './inspector.js';
import { presentationLabelPixels } from './presentation.js';
import { count, note } from './status.js';

const $ = (id) => document.getElementById(id);
const layer = $('Overlay').getContext('2d');
const coverageBox = $('ShowCoverage');
const aidsBox = $('ShowOverlays');

// `countingText`: what the legend says while the texels are being counted (the core's words).
export function createOverlay(link, countingText) {
  let coverageFor = -1; // the picture the coverage map is of
  let map = null; // the coverage map's ImageData
  let aids = null; // the drawing aids of the picture shown
  let aidsFor = -1; // the picture they are of (or were asked for)
  let marks = { probed: null, landed: null };
  let quiet = true; // no pass or frame under way
  let settled = true; // and no hand on the view

  // An empty layer is left untouched: each drawing on it, a clearing too, hands the whole
  // layer to the compositor again, and the inspector asks for a drawing with every frame.
  let blank = true;
  function draw() {
    const coverage = coverageBox.checked && map && coverageFor === viewVersion();
    const drawsAids = aidsBox.checked && aids && aidsFor === viewVersion();
    const empty = !coverage && !drawsAids && !marks.probed && !marks.landed;
    if (empty && blank) return;
    layer.clearRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    if (coverage) layer.putImageData(map, 0, 0);
    if (drawsAids) drawAids(aids);
    drawMarks(marks);
    blank = empty;
  }

  function refreshAids() {
    if (!aidsBox.checked || aidsFor === viewVersion() || !quiet) return;
    aidsFor = viewVersion();
    link.send({ type: 'overlay', view: aidsFor });
  }

  function refreshCoverage() {
    if (!coverageBox.checked || link.owes('covered') || coverageFor === viewVersion() || !settled) return;
    link.send({ type: 'coverage', view: viewVersion() });
    showBusy(link);
  }

  link.on('overlaid', ({ view, overlay }) => {
    aids = view === viewVersion() ? overlay : null;
    aidsFor = view;
    draw();
    count('overlays');
  });
  link.on('covered', ({ view, result, rgba }) => {
    showBusy(link);
    coverageFor = view;
    map = rgba ? new ImageData(new Uint8ClampedArray(rgba.buffer), VIEW_WIDTH, VIEW_HEIGHT) : null;
    if (view !== viewVersion()) {
      refreshCoverage(); // the view changed meanwhile
      return;
    }
    showLegend(result, countingText);
    draw();
    note('coverage', result.message || 'shown');
  });

  on('presentation', draw);
  on('viewchanged', () => {
    if (!coverageBox.checked && !aidsBox.checked) return;
    if (coverageBox.checked) showLegend(null, countingText);
    draw();
  });
  on('passstarted', () => {
    quiet = settled = false;
  });
  on('activity', (detail) => {
    ({ quiet, settled } = detail);
    refreshAids();
    refreshCoverage();
  });
  on('replaced', ({ dropped }) => {
    if (dropped.overlaid) aidsFor = -1;
  });

  coverageBox.addEventListener('change', () => {
    $('CoverageLegend').hidden = !coverageBox.checked;
    showLegend(null, countingText);
    draw();
    refreshCoverage();
  });
  aidsBox.addEventListener('change', () => {
    draw();
    refreshAids();
  });

  return {
    setMarks(next) {
      marks = next;
      draw();
    },
  };
}

// The legend's classes, and the figures of `result` (or why there are none).
function showLegend(result, countingText) {
  const legend = $('CoverageLegend');
  const classes = legend.querySelector('.classes');
  if (result && classes.childElementCount === 0) {
    for (const { label, colour, outside } of result.legend) {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = outside ? 'rgb(40,40,60)' : `rgb(${colour.join(',')})`;
      if (outside) swatch.style.borderColor = '#fff';
      item.append(swatch, label);
      classes.append(item);
    }
  }
  const figures = !result ? [countingText] : result.message ? [result.message] : result.lines;
  legend.querySelector('.figures').replaceChildren(...figures.map((text) => Object.assign(document.createElement('li'), { textContent: text })));
}

// The probed pixel: a cyan square; the pixel a probed texel landed on: a magenta ring.
function drawMarks({ probed, landed }) {
  if (probed) {
    layer.strokeStyle = 'rgb(0,255,255)';
    layer.lineWidth = 1.5;
    layer.strokeRect(probed.x + 0.5 - 4, probed.y + 0.5 - 4, 8, 8);
  }
  if (landed) {
    const x = landed.x + 0.5;
    const y = landed.y + 0.5;
    layer.strokeStyle = 'rgb(255,0,255)';
    layer.lineWidth = 1.5;
    layer.beginPath();
    layer.arc(x, y, 7, 0, 2 * Math.PI);
    for (const [dx, dy] of [
      [1, 0],
      [-1, 0],
      [0, 1],
      [0, -1],
    ]) {
      layer.moveTo(x + 3 * dx, y + 3 * dy);
      layer.lineTo(x + 12 * dx, y + 12 * dy);
    }
    layer.stroke();
  }
}

// The images of the axes, the light as an arrow and the globe's rim, as the desktop draws them.
function drawAids({ centre, axisEnds, lightEnd, lightHead, outline }) {
  layer.save();
  layer.font = `${presentationLabelPixels() ?? 12}px sans-serif`;
  layer.setLineDash([3, 3]);
  layer.strokeStyle = 'rgba(255,255,255,0.78)';
  layer.lineWidth = 1;
  layer.beginPath();
  outline.forEach(([x, y], i) => (i === 0 ? layer.moveTo(x, y) : layer.lineTo(x, y)));
  layer.closePath();
  layer.stroke();
  layer.setLineDash([]);
  layer.lineWidth = 2;
  ['rgb(255,80,80)', 'rgb(80,220,80)', 'rgb(90,150,255)'].forEach((colour, i) => {
    layer.strokeStyle = layer.fillStyle = colour;
    layer.beginPath();
    layer.moveTo(...centre);
    layer.lineTo(...axisEnds[i]);
    layer.stroke();
    layer.fillText('xyz'[i], axisEnds[i][0] + 5, axisEnds[i][1] - 5);
  });
  layer.strokeStyle = layer.fillStyle = 'rgb(255,220,60)';
  layer.beginPath();
  layer.moveTo(...centre);
  layer.lineTo(...lightEnd);
  layer.stroke();
  layer.beginPath();
  layer.moveTo(...lightEnd);
  layer.lineTo(...lightHead[0]);
  layer.lineTo(...lightHead[1]);
  layer.closePath();
  layer.fill();
  layer.stroke();
  layer.fillText('light', lightEnd[0] + 6, lightEnd[1] + 12);
  layer.restore();
}
