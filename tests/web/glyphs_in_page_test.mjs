// Every code page 437 glyph shows in the page's own font (DejaVu Sans Mono cut
// to those glyphs), never in a fallback font of the machine. Each glyph is
// measured with two different fallbacks behind the page's font: a glyph the
// font lacks would take the fallbacks' widths, not the font's one advance.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator, siteDir } from './page_harness.mjs';

const glyphs = JSON.parse(readFileSync(join(siteDir, '..', 'web-wasm', 'cp437-glyphs.json'), 'utf8'));

const session = browserForTheseTests();

test('the 256 glyphs of code page 437 all come from the page font', async () => {
  assert.equal(glyphs.length, 256);
  const calc = await openCalculator(session);
  const result = await calc.page.evaluate((codes) => {
    const loaded = [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'dipcalc CP437' && f.status === 'loaded');
    const context = document.createElement('canvas').getContext('2d');
    const width = (font, text) => {
      context.font = `40px ${font}`;
      return context.measureText(text).width;
    };
    const advance = width('"dipcalc CP437"', 'M');
    const foreign = codes
      .map((code, byte) => ({ byte, text: String.fromCodePoint(code) }))
      .filter(({ text }) => [
        width('"dipcalc CP437", serif', text),
        width('"dipcalc CP437", cursive', text),
      ].some((w) => Math.abs(w - advance) > 0.01))
      .map(({ byte, text }) => `0x${byte.toString(16)} ${text}`);
    return { loaded, foreign, terminalFont: window.dipcalc.terminal.options.fontFamily };
  }, glyphs);
  assert.ok(result.loaded, 'the page font is not loaded');
  assert.match(result.terminalFont, /^"dipcalc CP437"/);
  assert.deepEqual(result.foreign, []);
  await calc.page.close();
});
