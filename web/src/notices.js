// The notices over the top of the screen, which appear without moving it:
// "Paused" while the program stands still for the Pause key, and "A new
// version is ready: reload" once a new build's service worker waits. Each
// is said through the announcer too, in its turn after the screen's changes.

export class Notices {
  constructor(announcer) {
    this.announcer = announcer;
    this.paused = document.getElementById('paused');
    this.newVersion = document.getElementById('new-version');
  }

  showPause(on) {
    if (this.paused.hidden === !on) return;
    this.paused.hidden = !on;
    if (on) this.announcer.sayInTurn('Paused');
  }

  // `takeIt` hands the page over to the new version.
  offerNewVersion(takeIt) {
    this.newVersion.querySelector('button').onclick = takeIt;
    if (!this.newVersion.hidden) return;
    this.newVersion.hidden = false;
    this.announcer.sayInTurn(this.newVersion.textContent.replace(/\s+/g, ' ').trim());
  }
}
