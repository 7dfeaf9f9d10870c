// The hand on the view, by the core's own gesture functions: a drag (or one finger) turns
// the globe, Shift+drag, the middle button (or two fingers moved together) moves the light,
// the wheel (or a pinch) zooms about the pointer (the fingers' midpoint), the keys step.
// Ctrl+click, or a click after "Inspect pixel", goes to the inspector instead.
import { canvas, viewPoint } from './view.js';

// A wheel notch in the units of WheelEvent.deltaMode (pixels, lines, pages).
const WHEEL_NOTCH = [100, 3, 1];
// How far two fingers go (CSS pixels) before the gesture is taken as a pinch or as a move.
const TWO_FINGER_SLOP = 12;

export function attachHand(core, live, inspector) {
  let hand = null; // 'view' or 'light' while a button or one finger drags; 'two' for two fingers
  let pressedAt = null;
  let atPress = null;
  const fingers = new Map(); // pointerId -> {x, y} in CSS pixels, while on the view
  let pair = null; // two fingers: {distance, middle, mode}

  function press(kind, event) {
    hand = kind;
    pressedAt = viewPoint(event);
    atPress = live.current();
    live.press();
  }

  function release() {
    if (!hand) return;
    hand = null;
    pair = null;
    live.release();
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      canvas.setPointerCapture(event.pointerId);
    }
    if (fingers.size === 2 && hand === 'view') {
      // The second finger: from now on the pair's gesture, from the texts the first left.
      event.preventDefault();
      hand = 'two';
      atPress = live.current();
      pair = { ...spread(), mode: null, scheduled: 0 };
      return;
    }
    if (hand) return;
    // Ctrl+click, or a click after "Inspect pixel": the inspector, before a drag can take it.
    if (event.button === 0 && (inspector.armed() || event.ctrlKey)) {
      event.preventDefault();
      const at = viewPoint(event);
      inspector.probePixel(Math.floor(at.x), Math.floor(at.y));
      return;
    }
    const others = event.ctrlKey || event.altKey || event.metaKey;
    let kind = null;
    if (event.button === 0 && !others) kind = event.shiftKey ? 'light' : 'view';
    if (event.button === 1 && !event.ctrlKey) kind = 'light';
    // The right button (the browser's menu) and Ctrl+click go on.
    if (!kind) return;
    event.preventDefault();
    canvas.focus(); // for the keys
    canvas.setPointerCapture(event.pointerId);
    press(kind, event);
  });

  canvas.addEventListener('pointermove', (event) => {
    if (fingers.has(event.pointerId)) fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (hand === 'two') {
      // Both fingers' moves of a display frame arrive before it: the pair is read once both
      // are in, or two fingers moved together would look like a pinch half the time.
      if (!pair.scheduled) pair.scheduled = requestAnimationFrame(twoFingers);
      return;
    }
    if (!hand || (fingers.size > 0 && !fingers.has(event.pointerId))) return;
    const at = viewPoint(event);
    const right = at.x - pressedAt.x;
    const down = at.y - pressedAt.y;
    live.want(hand === 'view' ? core.turnView(atPress, right, down) : core.moveLight(atPress, right, down));
  });

  // The fingers' distance and midpoint, in CSS pixels.
  function spread() {
    const [a, b] = [...fingers.values()];
    return { distance: Math.hypot(a.x - b.x, a.y - b.y), middle: { clientX: (a.x + b.x) / 2, clientY: (a.y + b.y) / 2 } };
  }

  // Two fingers either pinch (zoom about their midpoint) or move together (the light),
  // whichever they do first: a pinch always shifts the midpoint a little, and the light
  // should not wander with it.
  function twoFingers() {
    if (!pair) return;
    pair.scheduled = 0;
    if (fingers.size !== 2) return;
    const now = spread();
    const moved = Math.hypot(now.middle.clientX - pair.middle.clientX, now.middle.clientY - pair.middle.clientY);
    const stretched = Math.abs(now.distance - pair.distance);
    if (!pair.mode && Math.max(moved, stretched) >= TWO_FINGER_SLOP) pair.mode = stretched >= moved ? 'pinch' : 'light';
    if (pair.mode === 'light') {
      const from = viewPoint(pair.middle);
      const to = viewPoint(now.middle);
      live.want(core.moveLight(atPress, to.x - from.x, to.y - from.y));
    } else if (pair.mode === 'pinch') {
      const at = viewPoint(now.middle);
      const notches = Math.log(now.distance / pair.distance) / Math.log(core.zoomStep);
      const result = core.wheelZoom(atPress, at.x, at.y, notches);
      live.want(result);
      // The core zooms at most a step at a time: a wider pinch goes on from there.
      if (Math.abs(notches) >= 1 && !result.error) {
        atPress = result.texts;
        pair.distance = now.distance;
      }
    }
  }

  function lift(event) {
    if (pair?.scheduled && fingers.has(event.pointerId)) {
      cancelAnimationFrame(pair.scheduled);
      twoFingers(); // the pair's last move, before a finger leaves it
    }
    fingers.delete(event.pointerId);
    if (hand === 'two' && fingers.size > 0) return; // the gesture ends with the last finger
    if (event.type === 'lostpointercapture' || event.buttons === 0) release();
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  canvas.addEventListener('lostpointercapture', lift);
  // The middle button neither scrolls nor pastes here.
  canvas.addEventListener('mousedown', (event) => {
    if (event.button === 1) event.preventDefault();
  });

  canvas.addEventListener(
    'wheel',
    (event) => {
      event.preventDefault();
      if (hand) return; // the drag's angles are reckoned in the window it began in
      const notches = -(event.deltaY !== 0 ? event.deltaY : event.deltaX) / WHEEL_NOTCH[event.deltaMode];
      if (notches === 0) return;
      const at = viewPoint(event);
      live.want(core.wheelZoom(live.current(), at.x, at.y, notches));
    },
    { passive: false },
  );

  const STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  canvas.addEventListener('keydown', (event) => {
    if (hand || event.ctrlKey || event.altKey || event.metaKey) return;
    let result;
    if (event.key === '+' || event.key === '=') result = core.keyZoom(live.current(), true);
    else if (event.key === '-') result = core.keyZoom(live.current(), false);
    else if (STEPS[event.key]) {
      const [right, down] = STEPS[event.key];
      result = event.shiftKey ? core.stepLight(live.current(), right, down) : core.stepView(live.current(), right, down);
    } else return;
    event.preventDefault();
    live.want(result);
  });
}
