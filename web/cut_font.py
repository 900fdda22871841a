#!/usr/bin/env python3
"""Cuts the screen's font to the code page 437 glyphs and checks the cut.

    cut_font.py FONT OUTPUT.woff2 CODEPOINT...

The cut must hold every glyph asked for, or the browser would draw some of
them from another font: a glyph the font lacks ends the build.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main(font, output, codepoints):
    wanted = sorted(set(codepoints))
    subset.main([font, "--unicodes=" + ",".join("U+%04X" % c for c in wanted),
                 "--flavor=woff2", "--layout-features=", "--output-file=" + output])
    cmap = TTFont(output).getBestCmap()
    missing = [c for c in wanted if c not in cmap]
    if missing:
        sys.exit("the font lacks " + " ".join("U+%04X" % c for c in missing))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], [int(c) for c in sys.argv[3:]])
