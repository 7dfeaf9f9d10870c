// How the page's parts meet: each announces what happened here, and whoever cares listens,
// so that no part reads or resets another's variables.
//   viewchanged  the view shows a new picture (a refresh, the end of a pass, a live frame)
//   passstarted, passended {error}   a "Start" pass
//   activity {quiet, settled}   after a live frame, a wish or the end of a pass. quiet: no
//                pass and no live frame under way; settled: and no hand on the view either
//   replaced {dropped}   the worker was replaced; the answers it owed (by type) never come
//   announce {text}   a line for screen readers
const bus = new EventTarget();

export function emit(name, detail = {}) {
  bus.dispatchEvent(new CustomEvent(name, { detail }));
}

export function on(name, listener) {
  bus.addEventListener(name, (event) => listener(event.detail));
}
