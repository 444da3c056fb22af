// The page kept for offline use by its service worker (sw.js), registered
// once the page has loaded so that it never delays the first screen.

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {});  // the page works without it
  });
}
