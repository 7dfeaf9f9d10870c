// The page: the control panel, the view, the two pictures. Every number it shows comes
// from the WebAssembly core; the render pass runs in a worker (worker.js).
import createTerrella from './terrella_core.js';
import { encode } from './vendor/fast-png.js';
import { errorText } from './picture_files.js';

const $ = (id) => document.getElementById(id);
const VIEW_WIDTH = 1024;
const VIEW_HEIGHT = 768;

const core = await createTerrella({ locateFile: (file) => new URL(file, import.meta.url).href });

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
    showFrame(bgr, stride);
    worker.postMessage({ type: 'spare', bgr }, [bgr.buffer]);
  },
  done({ error, milliseconds }) {
    running = false;
    document.body.dataset.lastPassMilliseconds = String(Math.round(milliseconds));
    document.body.dataset.passes = String(Number(document.body.dataset.passes || 0) + 1);
    if (error) showError(error);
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
$('Start_Button').addEventListener('click', () => {
  if (running) {
    worker.terminate();
    startWorker();
    for (const slot of ['texture', 'background']) {
      const picture = pictures[slot];
      if (picture) worker.postMessage({ type: 'load', slot, name: picture.name, bytes: picture.bytes.slice(), quiet: true });
    }
  }
  running = true;
  worker.postMessage({ type: 'start', texts: parameterTexts() });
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
document.body.dataset.ready = 'true';
