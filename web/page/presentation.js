// Presentation mode, for a projector: the browser's full screen (the Fullscreen API, on the
// "Presentation" button or the "f" key while the view has the focus; F11 is the browser's own),
// the view enlarged by the largest whole number of device pixels a picture pixel that fits
// (crisp; the rest black), the panel hidden until the pointer reaches the screen's top-left
// corner, and the inspector, the legend and the labels in large text. Escape, which the
// browser keeps for itself, leaves it, and the page lays itself out as before.
import { canvas, VIEW_WIDTH, VIEW_HEIGHT } from './view.js';
import { emit } from './events.js';

// The text size while presenting, in CSS pixels on screen.
export const PRESENTATION_TEXT = 22;
// How near the top-left corner the pointer calls the panel, in CSS pixels.
const CORNER = 8;

const root = document.documentElement;
const main = document.querySelector('main');
const frame = canvas.parentElement;
const panel = document.getElementById('Control_Panel');
const button = document.getElementById('Presentation');

export const presenting = () => main.classList.contains('presenting');

// CSS pixels a picture pixel: a whole number of device pixels where one fits, else the
// largest fit (a phone held upright cannot show 1024 pixels across).
export function presentationScale(width = innerWidth, height = innerHeight, ratio = devicePixelRatio) {
  const whole = Math.floor(Math.min((width * ratio) / VIEW_WIDTH, (height * ratio) / VIEW_HEIGHT));
  return whole >= 1 ? whole / ratio : Math.min(width / VIEW_WIDTH, height / VIEW_HEIGHT);
}

// The labels' size on the overlay, in picture pixels, so that they stand PRESENTATION_TEXT
// CSS pixels high on screen; null outside presentation mode.
export function presentationLabelPixels() {
  return presenting() ? Math.ceil(PRESENTATION_TEXT / presentationScale()) : null;
}

function layout() {
  if (!presenting()) return;
  const scale = presentationScale();
  frame.style.width = `${VIEW_WIDTH * scale}px`;
  frame.style.height = `${VIEW_HEIGHT * scale}px`;
  const whole = Number.isInteger(scale * devicePixelRatio);
  for (const layer of frame.querySelectorAll('canvas')) layer.classList.toggle('smooth', !whole);
  emit('presentation', { on: true, scale });
}

function enter() {
  if (presenting()) return;
  main.classList.add('presenting');
  button.setAttribute('aria-pressed', 'true');
  layout();
}

function leave() {
  if (!presenting()) return;
  main.classList.remove('presenting', 'panel-shown');
  button.setAttribute('aria-pressed', 'false');
  frame.style.height = '';
  emit('presentation', { on: false });
  // The ordinary layout (view.js) from the page's own size again.
  dispatchEvent(new Event('resize'));
}

// Asked by a gesture (the browser allows full screen only then); the mode follows the
// browser's own state, so that Escape and the browser's controls leave it too.
async function toggle() {
  if (document.fullscreenElement) {
    await document.exitFullscreen();
    return;
  }
  try {
    await root.requestFullscreen({ navigationUI: 'hide' });
  } catch {
    // No full screen here (a frame that may not, an old browser): the same layout in the window.
    if (presenting()) leave();
    else enter();
  }
}

document.addEventListener('fullscreenchange', () => (document.fullscreenElement ? enter() : leave()));
addEventListener('resize', layout);
button.addEventListener('click', toggle);
canvas.addEventListener('keydown', (event) => {
  if (event.key !== 'f' || event.ctrlKey || event.metaKey || event.altKey) return;
  event.preventDefault();
  toggle();
});

// Where the browser gave no full screen, Escape leaves all the same.
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && presenting() && !document.fullscreenElement) leave();
});

// The panel comes at the corner and goes when the pointer leaves it.
document.addEventListener('pointermove', (event) => {
  if (!presenting()) return;
  if (event.clientX <= CORNER && event.clientY <= CORNER) main.classList.add('panel-shown');
});
panel.addEventListener('pointerleave', (event) => {
  if (event.clientX > CORNER || event.clientY > CORNER) main.classList.remove('panel-shown');
});
