#!/usr/bin/env python3
"""Measures every grid dipole with the calculator's full-wave check.

Writes one CSV row per grid point (see README.md for the columns).
"""

import argparse
import csv
import os
import sys
from concurrent.futures import ProcessPoolExecutor

from full_wave_check import full_wave_check
from grid import GridPoint, grid_points

HERE = os.path.dirname(os.path.abspath(__file__))

COLUMNS = ("f_mhz", "a_ft", "b_ft", "d_in", "length_fraction",
           "coil_fraction", "l_shown_uh", "status", "segments",
           "resonant_mhz", "deviation_percent", "deviation_khz",
           "coil_for_f_uh", "coil_change_percent")


def measure(point: GridPoint, binary: str) -> dict:
    row = {"f_mhz": point.f, "a_ft": point.a, "b_ft": point.b,
           "d_in": point.d, "length_fraction": f"{point.length_fraction:.2f}",
           "coil_fraction": f"{point.coil_fraction:.1f}"}
    checked = full_wave_check(binary, point.a, point.b, point.d, point.f)
    if checked.formula_uh is None:
        return row | {"status": checked.failure}
    f = float(point.f)
    row |= {"l_shown_uh": f"{checked.formula_uh:.2f}",
            "segments": checked.segments,
            "coil_for_f_uh": f"{checked.resonant_uh:.3f}"}
    if checked.formula_uh < 0:
        # Nobody winds a negative coil, but the coil the wire really needs
        # shows how far off the "A is too long" verdict is.
        return row | {"status": "negative L"}
    change = (checked.resonant_uh / checked.formula_uh - 1) * 100
    row["coil_change_percent"] = f"{change:.1f}"
    resonant = checked.formula_resonance_mhz
    if resonant is None:
        return row | {"status": "no resonance found"}
    return row | {"status": "ok", "resonant_mhz": f"{resonant:.6f}",
                  "deviation_percent": f"{(resonant - f) / f * 100:.3f}",
                  "deviation_khz": f"{(resonant - f) * 1000:.1f}"}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=os.path.join(
        HERE, "..", "..", "build", "main", "dipcalc"))
    parser.add_argument("--out", default=os.path.join(HERE, "results.csv"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--every", type=int, default=1,
                        help="measure only every n-th grid point")
    args = parser.parse_args()
    points = grid_points()[::args.every]
    with ProcessPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(measure, points, [args.binary] * len(points)))
    with open(args.out, "w", newline="", encoding="ascii") as out:
        writer = csv.DictWriter(out, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    print(f"{len(rows)} points written to {args.out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
