// How large the screen's text is drawn beyond the size that fits the window:
// the page's own text-size control (remembered in this browser), times the
// browser's zoom where the page can tell it from a small window. The screen
// then no longer fits and its frame scrolls around it.
import { remembered } from './remembered_switch.js';

const stored = remembered('textSize');
export const textSteps = [1, 1.25, 1.5, 1.75, 2];

function rememberedStep() {
  const step = textSteps.indexOf(Number(stored.get()));
  return step < 0 ? 0 : step;
}

// The usual scalings of a system's display: a device pixel ratio that is one
// of them times outerWidth / innerWidth is the browser's zoom (Chromium keeps
// the window's outer width in screen pixels while the page's shrinks). A
// narrow page beside a side panel has such a ratio without the pixel ratio
// to match; a browser that zooms its outer width too is never taken for zoom.
const displayScales = [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 3, 4];

export function browserZoom(view = window) {
  if (!(view.outerWidth > 0 && view.innerWidth > 0)) return 1;
  const zoom = view.outerWidth / view.innerWidth;
  if (zoom < 1.1 || zoom > 5) return 1;
  const display = view.devicePixelRatio / zoom;
  return displayScales.some((scale) => Math.abs(display / scale - 1) < 0.03) ? zoom : 1;
}

// The "Smaller text" and "Larger text" buttons; `changed` is called with
// the new scale.
export class TextSize {
  constructor(smaller, larger, changed) {
    this.step = rememberedStep();
    this.smaller = smaller;
    this.larger = larger;
    this.changed = changed;
    smaller.addEventListener('click', () => this.go(-1));
    larger.addEventListener('click', () => this.go(1));
    this.showLimits();
  }

  get scale() {
    return textSteps[this.step];
  }

  go(by) {
    const step = Math.min(textSteps.length - 1, Math.max(0, this.step + by));
    if (step === this.step) return;
    this.step = step;
    stored.set(String(this.scale));
    this.showLimits();
    this.changed(this.scale);
  }

  showLimits() {
    this.smaller.disabled = this.step === 0;
    this.larger.disabled = this.step === textSteps.length - 1;
  }
}
