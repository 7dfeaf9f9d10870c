// The published page keeps itself for use offline through its service worker, where the
// browser allows one (a secure context: https, or this machine's own address).
if ('serviceWorker' in navigator && window.isSecureContext) {
  // Once the page has loaded and the browser is idle: the worker's install fetches every
  // file again, which should not compete with the page getting ready.
  const register = () => navigator.serviceWorker.register('service-worker.js');
  window.addEventListener('load', () => ('requestIdleCallback' in window ? requestIdleCallback(register, { timeout: 5000 }) : setTimeout(register, 1000)));
}
