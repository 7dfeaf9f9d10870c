// The line over the view while the page gets ready, and what went wrong if it cannot.
const line = document.getElementById('Loading');

// `text` shown (or the line hidden when empty); `failed` marks it as a fault to act on.
export function showLoading(text, failed = false) {
  line.hidden = text === '';
  line.classList.toggle('failed', failed);
  line.querySelector('.text').textContent = text;
  if (failed) line.setAttribute('role', 'alert');
}
