// The page: the control panel, the view, the two pictures. Every number it shows comes
// from the WebAssembly core; the render pass runs in a worker (worker.js).
import createTerrella from './terrella_core.js';
import { encode } from './vendor/fast-png.js';
import { errorText } from './picture_files.js';

const $ = (id) => document.getElementById(id);

const core = await createTerrella({ locateFile: (file) => new URL(file, import.meta.url).href });
const { viewWidth: VIEW_WIDTH, viewHeight: VIEW_HEIGHT } = core;

// --- Error box: the desktop program's texts, one box at a time, and the page goes on.
const errors = [];
function showError(message) {
  errors.push(errorText(message));
  if (!$('ErrorBox').open) nextError();
}
function nextError() {
  if (errors.length === 0) return;
  $('ErrorBox').querySelector('.message').textContent = errors.shift();
  $('ErrorBox').showModal();
}
$('ErrorBox').addEventListener('close', nextError);

// --- The panel's fields.
const parameterFields = [...document.querySelectorAll('input[data-parameter]')];

function parameterTexts() {
  const texts = {};
  for (const field of parameterFields) texts[field.dataset.parameter] = field.value;
  return texts;
}

// A field that holds no valid number: a red frame and a tooltip naming what is used instead.
function showValidity(field) {
  const reason = core.invalidNumberCue(field.value);
  field.classList.toggle('invalid', reason !== '');
  field.title = reason;
}
for (const field of parameterFields) {
  field.addEventListener('input', () => showValidity(field));
  showValidity(field);
}

// SetY2 when the focus leaves a world-window field for another part of the page (not when
// the whole window loses it).
function setY2() {
  const result = core.derivedY2Text($('EditX1').value, $('EditX2').value, $('EditY1').value);
  if (result.error) showError(result.error);
  else $('EditY2').value = result.text;
}
for (const id of ['EditX1', 'EditX2', 'EditY1']) {
  $(id).addEventListener('blur', () => {
    if (document.hasFocus()) setY2();
  });
}

// --- The view: the very bytes of the view picture, put on the canvas 1:1.
const view = $('Image').getContext('2d');
// What the canvas shows, as RGBA: white until the first pass, then each refresh's picture.
const shownView = new ImageData(VIEW_WIDTH, VIEW_HEIGHT);
shownView.data.fill(255);
view.putImageData(shownView, 0, 0);
function showFrame(bgr, stride) {
  const rgba = shownView.data;
  for (let y = 0, out = 0; y < VIEW_HEIGHT; y++) {
    for (let x = 0, at = y * stride; x < VIEW_WIDTH; x++, at += 3, out += 4) {
      rgba[out] = bgr[at + 2];
      rgba[out + 1] = bgr[at + 1];
      rgba[out + 2] = bgr[at];
    }
  }
  view.putImageData(shownView, 0, 0);
  viewChanged();
}

function setGauge(percent) {
  const gauge = $('Gauge1');
  gauge.querySelector('.bar').style.width = `${percent}%`;
  gauge.querySelector('.percent').textContent = `${percent}%`;
  gauge.setAttribute('aria-valuenow', String(percent));
}

// --- The worker and the pictures it holds.
const pictures = { texture: null, background: null };  // {name, bytes} of the loaded files
let worker;
let running = false;

function startWorker() {
  worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
  worker.onmessage = ({ data }) => handlers[data.type](data);
  worker.onerror = (event) => showError(event.message || 'The render worker failed');
}

// A pass refreshes the view about twenty times in a few dozen milliseconds, faster than a
// screen shows pictures: each refresh waits for the next display frame, where only the
// newest is drawn, and the end of a pass draws at once. Turning every refresh into RGBA
// took the page's thread as long as the pass, on the core the worker needs.
let waitingFrame = null;
function drawWaitingFrame() {
  const frame = waitingFrame;
  waitingFrame = null;
  if (!frame) return;
  showFrame(frame.bgr, frame.stride);
  worker.postMessage({ type: 'spare', bgr: frame.bgr }, [frame.bgr.buffer]);
}

const handlers = {
  loaded({ slot, name, error, width, height, rgba }) {
    if (error) {
      showError(error);
      return;
    }
    if (!rgba) return;  // a reload into a fresh worker: shown already
    const canvas = $(slot === 'texture' ? 'FormOfTexture' : 'FormOfBackGround').querySelector('canvas');
    canvas.width = width;
    canvas.height = height;
    if (width > 0 && height > 0) canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
    canvas.title = name;
    document.body.dataset[slot] = name;
  },
  gauge({ visible }) {
    $('Gauge1').hidden = !visible;
  },
  progress({ percent }) {
    setGauge(percent);
  },
  show() {},
  frame({ bgr, stride }) {
    if (waitingFrame) worker.postMessage({ type: 'spare', bgr: waitingFrame.bgr }, [waitingFrame.bgr.buffer]);
    else requestAnimationFrame(drawWaitingFrame);
    waitingFrame = { bgr, stride };
  },
  done({ error, milliseconds }) {
    drawWaitingFrame();
    running = false;
    document.body.dataset.lastPassMilliseconds = String(Math.round(milliseconds));
    document.body.dataset.passes = String(Number(document.body.dataset.passes || 0) + 1);
    if (error) showError(error);
    drawWantedFrame();
    refreshCoverage();
    refreshOverlays();
  },
  probed({ result }) {
    inspector.probes--;
    noteBusy();
    showProbe(result);
  },
  overlaid({ view, overlay }) {
    inspector.aids = view === inspector.viewVersion ? overlay : null;
    inspector.aidsFor = view;
    drawOverlay();
    document.body.dataset.overlays = String(Number(document.body.dataset.overlays || 0) + 1);
  },
  covered(answer) {
    inspector.coverageAsked = false;
    noteBusy();
    showCoverage(answer);
  },
  live({ bgr, stride, error }) {
    showFrame(bgr, stride);
    worker.postMessage({ type: 'spare', bgr }, [bgr.buffer]);
    live.inFlight = false;
    document.body.dataset.frames = String(Number(document.body.dataset.frames || 0) + 1);
    if (error) reportLive(error);
    drawWantedFrame();
    refreshCoverage();
    refreshOverlays();
  },
};

function loadPicture(slot, name, bytes) {
  // The worker keeps the old picture when the new one fails; so does this page.
  const copy = bytes.slice();
  worker.postMessage({ type: 'load', slot, name, bytes });
  const listen = ({ data }) => {
    if (data.type !== 'loaded' || data.slot !== slot || data.name !== name) return;
    worker.removeEventListener('message', listen);
    if (!data.error) pictures[slot] = { name, bytes: copy };
  };
  worker.addEventListener('message', listen);
}

// "Start" during a pass: as on the desktop, the net result is one complete picture from
// the newest parameters. The worker cannot take a message mid-pass, so the running pass is
// dropped with its worker and a fresh one renders from the same pictures.
// A probe or the coverage watches a whole pass texel by texel, seconds in the browser:
// "Start" and the hand do not wait for it, the same way.
function replaceWorker() {
  worker.terminate();
  live.inFlight = false;  // a frame the old worker still had is gone with it
  startWorker();
  for (const slot of ['texture', 'background']) {
    const picture = pictures[slot];
    if (picture) worker.postMessage({ type: 'load', slot, name: picture.name, bytes: picture.bytes.slice(), quiet: true });
  }
}
const inspecting = () => inspector.probes > 0 || inspector.coverageAsked;

$('Start_Button').addEventListener('click', () => {
  const restarted = running || inspecting();
  if (restarted) replaceWorker();
  running = true;
  worker.postMessage({ type: 'start', texts: parameterTexts() });
  // Asked of the dropped worker: asked again, of the last pass of the fresh one.
  if (restarted && inspector.probes > 0) {
    inspector.probes = 1;
    worker.postMessage(inspector.asked);
  }
  if (restarted) inspector.coverageAsked = false;  // asked again when the pass ends
  noteBusy();
});

// --- Loading pictures: a file chooser and drop on each picture.
for (const [id, slot] of [['FormOfTexture', 'texture'], ['FormOfBackGround', 'background']]) {
  const figure = $(id);
  const chooser = figure.querySelector('input[type=file]');
  const take = async (file) => loadPicture(slot, file.name, new Uint8Array(await file.arrayBuffer()));
  chooser.addEventListener('change', () => {
    if (chooser.files.length > 0) take(chooser.files[0]);
    chooser.value = '';
  });
  figure.addEventListener('dragover', (event) => {
    event.preventDefault();
    figure.classList.add('dragging');
  });
  figure.addEventListener('dragleave', () => figure.classList.remove('dragging'));
  figure.addEventListener('drop', (event) => {
    event.preventDefault();
    figure.classList.remove('dragging');
    const file = event.dataTransfer.files[0];
    if (file) take(file);
  });
}

// --- Live exploration: a hand on the view turns the globe, moves the light and zooms, by the
// core's own gesture functions. The fields follow, and each frame is a whole pass in the
// worker from the texts they then show, so "Start" draws the same picture. Events that
// arrive while a frame is drawn only note the newest wish: one frame at a time, never a queue.
const canvas = $('Image');
const live = {
  wanted: null,  // the texts of the newest wish not drawn yet
  drawn: null,  // the texts of the last frame
  inFlight: false,  // the worker draws a frame
  hand: null,  // 'view' or 'light' while a button drags
  pressedAt: null,
  atPress: null,
  dragging: false,  // from a press until the drag's last frame is drawn
  dragError: null,  // the drag's latest error: one box at its end, not one a move
};
// A wheel notch in the units of WheelEvent.deltaMode (pixels, lines, pages).
const WHEEL_NOTCH = [100, 3, 1];

const sameTexts = (a, b) => parameterFields.every(({ dataset: { parameter } }) => a[parameter] === b[parameter]);
const currentTexts = () => live.wanted || parameterTexts();

function noteLive() {
  document.body.dataset.live = live.wanted || live.inFlight || live.dragging ? 'busy' : 'idle';
}

function reportLive(message) {
  if (live.dragging) live.dragError = message;
  else showError(message);
}

// A gesture's outcome ({error, texts} from the core): the newest wish, drawn when the
// worker is free.
function want({ error, texts }) {
  if (error) {
    reportLive(error);
    return;
  }
  if (live.drawn && sameTexts(texts, live.drawn) && sameTexts(texts, parameterTexts())) {
    live.wanted = null;  // drawn and shown already: the hand moved less than a hundredth
  } else {
    live.wanted = texts;
  }
  drawWantedFrame();
}

// The frame's texts into the fields; the upper limit by its rule when the window changed.
function showInFields(texts) {
  const worldChanged = parameterFields.some(({ value, dataset: { parameter } }) => ['X1', 'X2', 'Y1'].includes(parameter) && value !== texts[parameter]);
  for (const field of parameterFields) {
    const text = texts[field.dataset.parameter];
    if (field.value === text) continue;
    field.value = text;
    showValidity(field);
  }
  if (!worldChanged) return;
  const result = core.derivedY2Text(texts.X1, texts.X2, texts.Y1);
  if (result.error) reportLive(result.error);
  else $('EditY2').value = result.text;
}

// The wished frame, unless one is drawn or a "Start" pass runs (it follows their end).
function drawWantedFrame() {
  if (live.wanted && !live.inFlight && !running) {
    if (inspecting()) {
      // Its answer would be of a picture the frame replaces: asked again once the hand rests.
      replaceWorker();
      inspector.probes = 0;
      inspector.coverageAsked = false;
      noteBusy();
    }
    const texts = live.wanted;
    live.wanted = null;
    showInFields(texts);
    live.drawn = texts;
    live.inFlight = true;
    worker.postMessage({ type: 'live', texts: parameterTexts() });
  }
  endDragWhenDrawn();
}

function endDragWhenDrawn() {
  if (live.dragging && !live.hand && !live.wanted && !live.inFlight) {
    live.dragging = false;
    const error = live.dragError;
    live.dragError = null;
    if (error) showError(error);
    refreshCoverage();
    refreshOverlays();
  }
  noteLive();
}

// The point under the pointer in view-picture pixels (pixel centres at whole numbers).
function viewPoint(event) {
  const box = canvas.getBoundingClientRect();
  return { x: ((event.clientX - box.left) * VIEW_WIDTH) / box.width, y: ((event.clientY - box.top) * VIEW_HEIGHT) / box.height };
}

canvas.addEventListener('pointerdown', (event) => {
  if (live.hand) return;
  // Ctrl+click, or a click after "Inspect pixel": the inspector, before a drag can take it.
  if (event.button === 0 && (inspector.armed || event.ctrlKey)) {
    event.preventDefault();
    const at = viewPoint(event);
    probePixel(Math.floor(at.x), Math.floor(at.y));
    return;
  }
  const others = event.ctrlKey || event.altKey || event.metaKey;
  let hand = null;
  if (event.button === 0 && !others) hand = event.shiftKey ? 'light' : 'view';
  if (event.button === 1 && !event.ctrlKey) hand = 'light';
  // The right button (the browser's menu) and Ctrl+click go on.
  if (!hand) return;
  event.preventDefault();
  canvas.focus();  // for the keys
  canvas.setPointerCapture(event.pointerId);
  live.hand = hand;
  live.pressedAt = viewPoint(event);
  live.atPress = currentTexts();
  live.dragging = true;
  live.dragError = null;
  noteLive();
});
canvas.addEventListener('pointermove', (event) => {
  if (!live.hand) return;
  const at = viewPoint(event);
  const right = at.x - live.pressedAt.x;
  const down = at.y - live.pressedAt.y;
  want(live.hand === 'view' ? core.turnView(live.atPress, right, down) : core.moveLight(live.atPress, right, down));
});
function release() {
  if (!live.hand) return;
  live.hand = null;
  endDragWhenDrawn();
}
canvas.addEventListener('pointerup', (event) => {
  if (event.buttons === 0) release();
});
canvas.addEventListener('lostpointercapture', release);
// The middle button neither scrolls nor pastes here.
canvas.addEventListener('mousedown', (event) => {
  if (event.button === 1) event.preventDefault();
});
canvas.addEventListener(
  'wheel',
  (event) => {
    event.preventDefault();
    if (live.hand) return;  // the drag's angles are reckoned in the window it began in
    const notches = -(event.deltaY !== 0 ? event.deltaY : event.deltaX) / WHEEL_NOTCH[event.deltaMode];
    if (notches === 0) return;
    const at = viewPoint(event);
    want(core.wheelZoom(currentTexts(), at.x, at.y, notches));
  },
  { passive: false },
);
canvas.addEventListener('keydown', (event) => {
  if (live.hand || event.ctrlKey || event.altKey || event.metaKey) return;
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  let result;
  if (event.key === '+' || event.key === '=') result = core.keyZoom(currentTexts(), true);
  else if (event.key === '-') result = core.keyZoom(currentTexts(), false);
  else if (steps[event.key]) {
    const [right, down] = steps[event.key];
    result = event.shiftKey ? core.stepLight(currentTexts(), right, down) : core.stepView(currentTexts(), right, down);
  } else return;
  event.preventDefault();
  want(result);
});

// --- The inspector: the probe of a pixel or a texel and the coverage of the view run the
// last pass again in the worker, watched by the core (render/inspection.h); the drawing aids
// come from the core's OverlayOf. The page shows what they found as the entry words it, on a
// layer over the view: the view picture itself is never touched.
const overlay = $('Overlay').getContext('2d');
// The inspector's fixed words, as the core writes them for the desktop too.
const words = core.inspectorWords();
$('Inspector').querySelector('.state .title').textContent = words.stateTitle;
$('CoverageLegend').querySelector('.title').textContent = words.coverageTitle;
$('Inspector').querySelector('thead tr').append(...words.columns.map(({ caption, meaning }) => Object.assign(document.createElement('th'), { textContent: caption, title: meaning })));
const inspector = {
  armed: false,  // "Inspect pixel": the next click probes
  probed: null,  // {x, y} of the last pixel probed, marked on the view
  landed: null,  // {x, y} of the pixel the last texel probed landed on, marked on the view
  asked: null,  // the last probe asked of the worker
  probes: 0,  // probes asked and not answered
  coverageAsked: false,
  viewVersion: 0,  // counts the pictures the view has shown
  coverageFor: -1,  // the version the coverage map is of, when it is shown
  map: null,  // the coverage map's ImageData
  aids: null,  // the drawing aids of the view shown (axes, light, rim), from the core
  aidsFor: -1,  // the version they are of
};

function noteBusy() {
  document.body.classList.toggle('busy', inspector.probes > 0 || inspector.coverageAsked);
}

$('InspectPixel').addEventListener('click', () => {
  inspector.armed = true;
  canvas.classList.add('armed');
});

function probePixel(x, y) {
  inspector.armed = false;
  canvas.classList.remove('armed');
  if (x < 0 || x >= VIEW_WIDTH || y < 0 || y >= VIEW_HEIGHT) return;
  inspector.probed = { x, y };
  askProbe({ type: 'probe', x, y });
}

function askProbe(question) {
  inspector.landed = null;
  inspector.asked = question;
  inspector.probes++;
  noteBusy();
  drawOverlay();
  worker.postMessage(question);
}

// Ctrl+click on the texture: where that texel went (the texture is shown scaled).
const textureShown = $('FormOfTexture').querySelector('canvas');
textureShown.addEventListener('pointerdown', (event) => {
  if (event.button !== 0 || !event.ctrlKey || textureShown.width === 0) return;
  event.preventDefault();
  const box = textureShown.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) * textureShown.width) / box.width);
  const row = Math.floor(((event.clientY - box.top) * textureShown.height) / box.height);
  inspector.probed = null;
  askProbe({ type: 'probeTexel', column, row });
});

function showProbe(result) {
  if (result.landed) inspector.landed = { x: result.landed[0], y: result.landed[1] };
  drawOverlay();
  const section = $('Inspector');
  section.hidden = false;
  const lines = section.querySelector('.lines');
  const rows = section.querySelector('tbody');
  lines.textContent = result.state ? result.state.join('\n') : '';
  section.querySelector('.state').hidden = !result.state;
  section.querySelector('.verdict').textContent = result.message || result.verdict || '';
  rows.replaceChildren();
  for (const write of result.writes || []) {
    const row = rows.insertRow();
    write.cells.forEach((text, column) => {
      const cell = row.insertCell();
      cell.textContent = text;
      // A colour's cell shows the colour itself beside its numbers.
      const colour = column === 8 ? write.texel : column === 13 && write.written ? write.colour : null;
      if (colour) {
        cell.style.background = `rgb(${colour.join(',')})`;
        cell.style.color = Math.max(...colour) + Math.min(...colour) > 256 ? '#000' : '#fff';
      }
    });
  }
  document.body.dataset.probes = String(Number(document.body.dataset.probes || 0) + 1);
  section.scrollIntoView({ block: 'nearest' });
}

$('ShowCoverage').addEventListener('change', () => {
  $('CoverageLegend').hidden = !$('ShowCoverage').checked;
  showLegend(null);
  drawOverlay();
  refreshCoverage();
});

function viewChanged() {
  inspector.viewVersion++;
  if (!$('ShowCoverage').checked && !$('ShowOverlays').checked) return;
  if ($('ShowCoverage').checked) showLegend(null);
  drawOverlay();
}

$('ShowOverlays').addEventListener('change', () => {
  drawOverlay();
  refreshOverlays();
});

// The drawing aids of the picture shown, once no pass or frame is under way.
function refreshOverlays() {
  if (!$('ShowOverlays').checked || inspector.aidsFor === inspector.viewVersion || running || live.wanted || live.inFlight) return;
  inspector.aidsFor = inspector.viewVersion;
  worker.postMessage({ type: 'overlay', view: inspector.viewVersion });
}

// The coverage of the picture shown, once no pass or frame is under way.
function refreshCoverage() {
  if (!$('ShowCoverage').checked || inspector.coverageAsked || inspector.coverageFor === inspector.viewVersion) return;
  if (running || live.wanted || live.inFlight || live.dragging) return;
  inspector.coverageAsked = true;
  noteBusy();
  worker.postMessage({ type: 'coverage', view: inspector.viewVersion });
}

function showCoverage({ view, result, rgba }) {
  inspector.coverageFor = view;
  inspector.map = rgba ? new ImageData(new Uint8ClampedArray(rgba.buffer), VIEW_WIDTH, VIEW_HEIGHT) : null;
  if (view !== inspector.viewVersion) {
    refreshCoverage();  // the view changed meanwhile
    return;
  }
  showLegend(result);
  drawOverlay();
  document.body.dataset.coverage = result.message || 'shown';
}

// The legend's classes, and the figures of `result` (or why there are none).
function showLegend(result) {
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
  const figures = !result ? [words.coverageCounting] : result.message ? [result.message] : result.lines;
  legend.querySelector('.figures').replaceChildren(...figures.map((text) => Object.assign(document.createElement('li'), { textContent: text })));
}

function drawOverlay() {
  overlay.clearRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
  if ($('ShowCoverage').checked && inspector.map && inspector.coverageFor === inspector.viewVersion) overlay.putImageData(inspector.map, 0, 0);
  if ($('ShowOverlays').checked && inspector.aids && inspector.aidsFor === inspector.viewVersion) drawAids(inspector.aids);
  if (inspector.probed) {
    overlay.strokeStyle = 'rgb(0,255,255)';
    overlay.lineWidth = 1.5;
    overlay.strokeRect(inspector.probed.x + 0.5 - 4, inspector.probed.y + 0.5 - 4, 8, 8);
  }
  if (inspector.landed) {
    const x = inspector.landed.x + 0.5;
    const y = inspector.landed.y + 0.5;
    overlay.strokeStyle = 'rgb(255,0,255)';
    overlay.lineWidth = 1.5;
    overlay.beginPath();
    overlay.arc(x, y, 7, 0, 2 * Math.PI);
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      overlay.moveTo(x + 3 * dx, y + 3 * dy);
      overlay.lineTo(x + 12 * dx, y + 12 * dy);
    }
    overlay.stroke();
  }
}

// The images of the axes, the light as an arrow and the globe's rim, as the desktop draws them.
function drawAids({ centre, axisEnds, lightEnd, lightHead, outline }) {
  overlay.save();
  overlay.font = '12px sans-serif';
  overlay.setLineDash([3, 3]);
  overlay.strokeStyle = 'rgba(255,255,255,0.78)';
  overlay.lineWidth = 1;
  overlay.beginPath();
  outline.forEach(([x, y], i) => (i === 0 ? overlay.moveTo(x, y) : overlay.lineTo(x, y)));
  overlay.closePath();
  overlay.stroke();
  overlay.setLineDash([]);
  overlay.lineWidth = 2;
  ['rgb(255,80,80)', 'rgb(80,220,80)', 'rgb(90,150,255)'].forEach((colour, i) => {
    overlay.strokeStyle = overlay.fillStyle = colour;
    overlay.beginPath();
    overlay.moveTo(...centre);
    overlay.lineTo(...axisEnds[i]);
    overlay.stroke();
    overlay.fillText('xyz'[i], axisEnds[i][0] + 5, axisEnds[i][1] - 5);
  });
  overlay.strokeStyle = overlay.fillStyle = 'rgb(255,220,60)';
  overlay.beginPath();
  overlay.moveTo(...centre);
  overlay.lineTo(...lightEnd);
  overlay.stroke();
  overlay.beginPath();
  overlay.moveTo(...lightEnd);
  overlay.lineTo(...lightHead[0]);
  overlay.lineTo(...lightHead[1]);
  overlay.closePath();
  overlay.fill();
  overlay.stroke();
  overlay.fillText('light', lightEnd[0] + 6, lightEnd[1] + 12);
  overlay.restore();
}

// --- "Save view": the view picture's own bytes as PNG, never read back from the canvas.
function saveView() {
  const rgb = new Uint8Array(VIEW_WIDTH * VIEW_HEIGHT * 3);
  for (let i = 0, o = 0; o < rgb.length; i += 4, o += 3) {
    rgb[o] = shownView.data[i];
    rgb[o + 1] = shownView.data[i + 1];
    rgb[o + 2] = shownView.data[i + 2];
  }
  const png = encode({ width: VIEW_WIDTH, height: VIEW_HEIGHT, data: rgb, channels: 3, depth: 8 });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
  link.download = 'view.png';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
$('SaveView').addEventListener('click', saveView);
document.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.metaKey) && event.key === 's') {
    event.preventDefault();
    saveView();
  }
});

// --- Start-up: the two sample pictures, as the desktop program loads them.
startWorker();
for (const [slot, name] of [['background', 'Conus.png'], ['texture', 'EarthMap.png']]) {
  const response = await fetch(new URL(name, import.meta.url));
  if (!response.ok) showError(`Cannot open file ${name}`);
  else loadPicture(slot, name, new Uint8Array(await response.arrayBuffer()));
}
noteLive();
document.body.dataset.ready = 'true';
