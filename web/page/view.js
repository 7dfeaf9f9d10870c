// The view: the very bytes of the view picture, put on the canvas 1:1, and "Save view".
import { emit } from './events.js';

export const canvas = document.getElementById('Image');
// The view picture's size, the core's (setViewSize); the canvas's own until the core is in.
export let VIEW_WIDTH = canvas.width;
export let VIEW_HEIGHT = canvas.height;

// The worker's RGBA goes onto the canvas as it is (opaque: the same bytes).
const context = canvas.getContext('2d');
// What the canvas shows, as RGBA: null while it is white (until the first pass), then the
// newest refresh's picture.
let shown = null;

// Counts the pictures the view has shown: what an inspection's answer is of.
let version = 0;
export const viewVersion = () => version;

// Empty, the canvas shows its white background; so it starts, and so resizing leaves it.
function whiten() {
  context.clearRect(0, 0, canvas.width, canvas.height);
  shown = null;
}

export function setViewSize(width, height) {
  // Resizing a canvas clears it and lays the page out again: only when the size differs.
  if (width === VIEW_WIDTH && height === VIEW_HEIGHT) return;
  VIEW_WIDTH = width;
  VIEW_HEIGHT = height;
  // The view and every layer over it (the inverse picture, the overlay) take the same size.
  for (const layer of canvas.parentElement.querySelectorAll('canvas')) Object.assign(layer, { width, height });
  whiten();
  fit();
}

// A picture of the pass (RGBA, made by the worker) onto the canvas. Returns the RGBA buffer
// of the picture it replaces, for the worker to fill again. The copy goes into the one surface
// the canvas keeps; an ImageBitmap made in the worker took a fresh surface every picture,
// cleared and then written, which cost the worker about half as long as the pass.
export function showFrame(rgba) {
  const before = shown;
  shown = rgba;
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), VIEW_WIDTH, VIEW_HEIGHT), 0, 0);
  version++;
  emit('viewchanged');
  return before;
}

// The point under a pointer in view-picture pixels (pixel centres at whole numbers),
// whatever size the view is shown at.
export function viewPoint({ clientX, clientY }) {
  const box = canvas.getBoundingClientRect();
  return { x: ((clientX - box.left) * VIEW_WIDTH) / box.width, y: ((clientY - box.top) * VIEW_HEIGHT) / box.height };
}

// The view picture's own bytes as PNG, never read back from the canvas.
// The picture on screen when asked; the PNG encoder is fetched on the first save, not with
// the page.
async function saveView() {
  const rgb = new Uint8Array(VIEW_WIDTH * VIEW_HEIGHT * 3).fill(255);
  for (let i = 0, o = 0; shown && o < rgb.length; i += 4, o += 3) {
    rgb[o] = shown[i];
    rgb[o + 1] = shown[i + 1];
    rgb[o + 2] = shown[i + 2];
  }
  const { encode } = await import('./vendor/fast-png.js');
  const png = encode({ width: VIEW_WIDTH, height: VIEW_HEIGHT, data: rgb, channels: 3, depth: 8 });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
  link.download = 'view.png';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
document.getElementById('SaveView').addEventListener('click', saveView);
document.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.metaKey) && event.key === 's') {
    event.preventDefault();
    saveView();
  }
});

// The view's size: as large as the room beside (or above) the panel allows, keeping 4:3, with
// the gestures line and the tools under it still on screen. Where the room allows the picture
// at its own size or more, a whole number of CSS pixels a picture pixel, so that it is crisp;
// smaller, any size, smoothed where the ratio is not whole in device pixels (dropping whole
// rows would tear the globe's rim).
const frame = canvas.parentElement;
const main = document.querySelector('main');
const SMALLEST_HEIGHT = 150;
function fit() {
  // Presentation mode lays the view out itself.
  if (main.classList.contains('presenting')) return;
  const style = getComputedStyle(main);
  const gap = parseFloat(style.rowGap) || 0;
  const width = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - parseFloat(style.getPropertyValue('--beside'));
  const under = frame.parentElement.offsetHeight - frame.offsetHeight;
  const height = Math.max(innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - under - gap, SMALLEST_HEIGHT);
  let scale = Math.min(width / VIEW_WIDTH, height / VIEW_HEIGHT);
  if (scale >= 1) scale = Math.floor(scale);
  // A multiple of 4 CSS pixels wide, so that the height is a whole number too.
  const shownWidth = Math.max(4, Math.floor((VIEW_WIDTH * scale) / 4) * 4);
  frame.style.width = `${shownWidth}px`;
  const devicePixels = (shownWidth * devicePixelRatio) / VIEW_WIDTH;
  const smooth = Math.abs(devicePixels - Math.round(devicePixels)) > 1e-6;
  for (const layer of frame.querySelectorAll('canvas')) layer.classList.toggle('smooth', smooth);
}
// The observer's first call comes once the page is laid out, before it is painted: fitting
// before then would force a layout of its own.
new ResizeObserver(fit).observe(main);
addEventListener('resize', fit);
