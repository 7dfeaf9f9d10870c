// The published page keeps itself for use offline through its service worker, where the
// browser allows one (a secure context: https, or this machine's own address).
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => navigator.serviceWorker.register('service-worker.js'));
}
