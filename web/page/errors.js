// The error box: the desktop program's texts, one box at a time, and the page goes on.
// Each message, and the end of each pass, is also said in a live region for screen readers.
import { errorText } from './picture_files.js';

const box = document.getElementById('ErrorBox');
const waiting = [];

export function showError(message) {
  const text = errorText(message);
  waiting.push(text);
  announce(text);
  if (!box.open) showNext();
}

function showNext() {
  if (waiting.length === 0) return;
  box.querySelector('.message').textContent = waiting.shift();
  box.showModal();
}
box.addEventListener('close', showNext);

// A polite line for screen readers. The same text twice in a row is still read: the region
// is emptied first, and filled on the next frame.
const announcer = document.getElementById('Announcer');
export function announce(text) {
  announcer.textContent = '';
  requestAnimationFrame(() => {
    announcer.textContent = text;
  });
}
