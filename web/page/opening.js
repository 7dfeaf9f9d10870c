// What the page says when its modules cannot run at all: a classic script, so that it runs
// where they do not (a page opened from a file, a module missing from the server).
(function () {
  var line = document.getElementById('Loading');
  function fail(text) {
    line.hidden = false;
    line.className = 'failed';
    line.setAttribute('role', 'alert');
    line.querySelector('.text').textContent = text;
  }
  if (location.protocol === 'file:') {
    fail(
      'This page was opened from a file, and browsers run its modules only when it is served. Serve its folder (for example with "make web-serve") and open the address it prints.',
    );
    return;
  }
  document.querySelector('script[type=module]').addEventListener('error', function () {
    fail('A part of the page could not be loaded from the server. Reload the page; if this persists, rebuild it with "make web".');
  });
})();
