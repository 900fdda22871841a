// A new build of the site: the browser finds its service worker when the
// page registers the worker (at every load), installs it beside the one that
// serves this page, and leaves it waiting. The page then offers the new
// version; taking it tells the waiting worker to take over and loads the
// page again from it once it has. Nothing reloads by itself: a run in
// progress is the user's to give up.

export function registerWorker(notices) {
  const workers = navigator.serviceWorker;
  if (!workers) return; // the page works without
  let taking = false;
  workers.addEventListener('controllerchange', () => {
    if (taking) location.reload();
  });
  const offer = (worker) => notices.offerNewVersion(() => {
    taking = true;
    worker.postMessage('take over');
  });
  workers.register('sw.js').then((registration) => {
    // A worker with none before it (the first visit) is not a new version.
    if (registration.waiting && workers.controller) offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed' && workers.controller) offer(worker);
      });
    });
  }).catch(() => {});
}
