// What the page's tests (and anyone curious) read from the page: marks on the body's data
// attributes. Every one is set here.
export function note(key, value) {
  document.body.dataset[key] = String(value);
}

// One more of `key` (passes, frames, probes...).
export function count(key) {
  note(key, Number(document.body.dataset[key] || 0) + 1);
}
