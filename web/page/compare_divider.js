// The divider between the forward and the inverse picture: a grab area a few pixels wide
// over the view, moved by a mouse or a finger (pointer events, captured for the drag) and by
// the keys (arrows: a pixel, Shift: ten, Home and End: either edge). A press on it never
// reaches the view, so the hand turns the globe everywhere else.
import { VIEW_WIDTH } from './view.js';

const KEY_STEPS = { ArrowLeft: -1, ArrowRight: 1 };

// `element`: the grab area; `over`: the element whose width is the view's; `moved`: told
// after every change.
export function attachDivider(element, over, moved) {
  let column = VIEW_WIDTH / 2;
  let dragging = null; // the pointer dragging it

  function place(value) {
    column = Math.max(0, Math.min(VIEW_WIDTH, Math.round(value)));
    element.style.left = `${(100 * column) / VIEW_WIDTH}%`;
    element.setAttribute('aria-valuenow', String(column));
  }
  function set(value) {
    place(value);
    moved();
  }
  const columnAt = (clientX) => {
    const box = over.getBoundingClientRect();
    return ((clientX - box.left) * VIEW_WIDTH) / box.width;
  };

  element.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    dragging = event.pointerId;
    element.setPointerCapture(event.pointerId);
    element.focus();
  });
  element.addEventListener('pointermove', (event) => {
    if (event.pointerId === dragging) set(columnAt(event.clientX));
  });
  const release = (event) => {
    if (event.pointerId === dragging) dragging = null;
  };
  element.addEventListener('pointerup', release);
  element.addEventListener('pointercancel', release);
  element.addEventListener('keydown', (event) => {
    let to = null;
    if (event.key in KEY_STEPS) to = column + KEY_STEPS[event.key] * (event.shiftKey ? 10 : 1);
    if (event.key === 'Home') to = 0;
    if (event.key === 'End') to = VIEW_WIDTH;
    if (to === null) return;
    event.preventDefault();
    event.stopPropagation();
    set(to);
  });
  place(column);

  return {
    column: () => column,
    set,
    show(visible) {
      element.hidden = !visible;
    },
  };
}
