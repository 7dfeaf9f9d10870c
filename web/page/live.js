// Live frames: each is a whole pass in a worker from the texts the fields then show, so
// "Start" draws the same picture. Wishes that arrive while the workers draw only note the
// newest: one frame a worker at a time, never a queue. The hand (hand.js) makes the wishes.
// While a hand is down, a second worker draws every other frame; the first draws the last
// frame of each drag (again, where the second drew it), so that the first always holds the
// picture shown when the inspector, the coverage, Compare and the overlays ask it.
import { emit, on } from './events.js';
import { parameterTexts, sameTexts } from './fields.js';
import { showFrame } from './view.js';
import { count, note } from './status.js';

export function createLive(link, fields, pass, showError) {
  const live = {
    wanted: null, // the texts of the newest wish not drawn yet
    drawn: null, // the texts of the last frame asked for
    drawnBy: null, // which worker draws (or drew) it: 'first' or 'second'
    sent: 0, // the number of the last frame asked for
    shown: 0, // the number of the newest frame shown; older ones arriving later are dropped
    busy: { first: 0, second: 0 }, // the number of the frame each worker draws, 0 if none
    again: { number: 0, answered: false }, // the frame the first draws again after the second
    secondAnswered: 0, // the number of the second's last frame
    firstSince: 0, // when the first was asked for its frame
    firstTakes: 0, // how long the first's last frame took, asked to answered (ms)
    dragging: false, // from a press until the drag's last frame is drawn
    hand: false, // a button or a finger is down
    dragError: null, // the drag's latest error: one box at its end, not one a move
  };
  // Made at the first press, not with the page: its core and pictures would cost the
  // arrival, and a page never dragged needs none. False once it failed: not made again.
  let second = null;

  function report(message) {
    if (live.dragging) live.dragError = message;
    else showError(message);
  }

  function send(which, texts, number) {
    live.drawn = texts;
    live.drawnBy = which;
    live.busy[which] = number;
    if (which === 'first') live.firstSince = performance.now();
    const message = { type: 'live', texts: parameterTexts() };
    if (which === 'first') link.send(message);
    else second.send(message);
  }

  // The wished frame to a free worker, unless a "Start" pass runs (it follows its end).
  function sendWanted() {
    if (pass.running()) return;
    // The hand let go after the second drew the newest frame: the first draws it again, under
    // the same number, so that whichever comes first is shown.
    if (!live.wanted && !live.hand && live.drawnBy === 'second' && !live.busy.first) {
      live.again = { number: live.sent, answered: live.secondAnswered === live.sent };
      send('first', live.drawn, live.sent);
      return;
    }
    if (!live.wanted) return;
    const which = !live.busy.first ? 'first' : live.hand && second && !live.busy.second ? 'second' : null;
    if (!which || (which === 'second' && !halfwayThrough())) return;
    // An inspection's answer would be of a picture the frame replaces: it is dropped, and
    // asked again once the hand rests.
    if (which === 'first' && link.owes()) link.replace();
    const texts = live.wanted;
    live.wanted = null;
    const error = fields.show(texts);
    if (error) report(error);
    send(which, texts, ++live.sent);
  }

  // The second takes a wish in a task of its own, halfway through the first's frame: their
  // frames come evenly spaced rather than in pairs, and a wish replaced within the task that
  // made it (a flood of moves) is never drawn.
  let waiting = null;
  let secondsTurn = false;
  function halfwayThrough() {
    if (secondsTurn) return true;
    waiting ??= setTimeout(
      () => {
        waiting = null;
        secondsTurn = true;
        drawWanted();
        secondsTurn = false;
      },
      Math.max(0, live.firstSince + live.firstTakes / 2 - performance.now()),
    );
    return false;
  }

  // Busy while a wish waits or the first worker draws; the second's frame is not waited for,
  // the first draws the drag's last one.
  const drawing = () => !!live.wanted || live.busy.first || (!live.hand && live.drawnBy === 'second');

  function drawWanted() {
    sendWanted();
    // Both workers may be free with one wish sent: the other takes the next.
    sendWanted();
    if (live.dragging && !live.hand && !drawing()) {
      live.dragging = false;
      const error = live.dragError;
      live.dragError = null;
      if (error) showError(error);
    }
    const quiet = !drawing() && !pass.running();
    note('live', quiet && !live.dragging ? 'idle' : 'busy');
    emit('activity', { quiet, settled: quiet && !live.dragging });
  }

  // A frame from `which`: shown if it is newer than the one on screen, else handed back.
  function arrived(which, spare, { rgba, error }) {
    const number = live.busy[which];
    live.busy[which] = 0;
    if (which === 'first') live.firstTakes = performance.now() - live.firstSince;
    // A frame drawn by both workers is counted once.
    const again = number === live.again.number;
    if (!again || !live.again.answered) {
      count('frames');
      if (which === 'second') count('secondFrames');
    }
    if (again) live.again.answered = true;
    if (which === 'second') live.secondAnswered = number;
    // The next wish is on its way to a worker while this frame goes onto the canvas.
    sendWanted();
    if (number > live.shown) {
      live.shown = number;
      if (error) report(error);
      spare(showFrame(rgba));
    } else spare(rgba);
    drawWanted();
  }

  link.on('live', (data) => arrived('first', link.spare, data));
  on('passended', drawWanted);
  // A pass's picture is newer than any frame still being drawn.
  on('passstarted', () => {
    live.shown = live.sent;
    if (live.drawnBy === 'second') live.drawnBy = null;
  });
  on('replaced', () => {
    live.busy.first = 0; // a frame the old worker still had is gone with it
  });

  function startSecond() {
    const started = link.startSecond(
      (data) => data.type === 'live' && arrived('second', started.spare, data),
      () => {
        // Its frame never comes: the first draws alone, and the drag's last frame as ever.
        second = false;
        live.busy.second = 0;
        drawWanted();
      },
    );
    second = started;
  }

  return {
    // The texts a gesture starts from: the newest wish, else the fields.
    current: () => live.wanted || parameterTexts(),
    // A gesture's outcome ({error, texts} from the core): the newest wish.
    want({ error, texts }) {
      if (error) {
        report(error);
        return;
      }
      const shownAlready = live.drawn && sameTexts(texts, live.drawn) && sameTexts(texts, parameterTexts());
      live.wanted = shownAlready ? null : texts; // the hand moved less than a hundredth
      drawWanted();
    },
    press() {
      live.hand = true;
      live.dragging = true;
      live.dragError = null;
      if (second === null) startSecond();
      drawWanted();
    },
    release() {
      live.hand = false;
      drawWanted();
    },
    drawWanted,
  };
}
