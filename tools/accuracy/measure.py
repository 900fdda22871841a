#!/usr/bin/env python3
"""Measures every grid dipole: the calculator's coil, then nec2c's resonance.

Writes one CSV row per grid point (see README.md for the columns).
"""

import argparse
import csv
import os
import sys
from concurrent.futures import ProcessPoolExecutor

from dipcalc_coil import shown_coil
from grid import GridPoint, grid_points
from nec_dipole import SEGMENTS, loaded_dipole
from resonance import coil_for_resonance, resonant_frequency

HERE = os.path.dirname(os.path.abspath(__file__))

COLUMNS = ("f_mhz", "a_ft", "b_ft", "d_in", "length_fraction",
           "coil_fraction", "l_shown_uh", "status", "segments",
           "placement_error_mm", "resonant_mhz",
           "deviation_percent", "deviation_khz", "coil_for_f_uh",
           "coil_change_percent")


def measure(point: GridPoint, binary: str, segments: int) -> dict:
    row = {"f_mhz": point.f, "a_ft": point.a, "b_ft": point.b,
           "d_in": point.d, "length_fraction": f"{point.length_fraction:.2f}",
           "coil_fraction": f"{point.coil_fraction:.1f}"}
    coil = shown_coil(binary, point.a, point.b, point.d, point.f)
    if coil.microhenries is None:
        return row | {"status": f"formula failed: {coil.failure}"}
    row["l_shown_uh"] = f"{coil.microhenries:.2f}"
    f = float(point.f)
    dipole = loaded_dipole(float(point.a), float(point.b), float(point.d),
                           coil.microhenries, segments)
    row |= {"segments": dipole.total_segments,
            "placement_error_mm": f"{dipole.coil_placement_error_m * 1e3:.1f}"}
    if coil.microhenries < 0:
        # Nobody winds a negative coil, but the coil the wire really needs
        # shows how far off the "A is too long" verdict is.
        row["status"] = "negative L"
    else:
        resonant = resonant_frequency(dipole, f)
        if resonant is None:
            return row | {"status": "no resonance found"}
        row |= {"status": "ok", "resonant_mhz": f"{resonant:.6f}",
                "deviation_percent": f"{(resonant - f) / f * 100:.3f}",
                "deviation_khz": f"{(resonant - f) * 1000:.1f}"}
    needed = coil_for_resonance(dipole, f)
    if needed is not None:
        row["coil_for_f_uh"] = f"{needed * 1e6:.3f}"
        if coil.microhenries > 0:
            change = (needed * 1e6 / coil.microhenries - 1) * 100
            row["coil_change_percent"] = f"{change:.1f}"
    return row


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=os.path.join(
        HERE, "..", "..", "build", "main", "dipcalc"))
    parser.add_argument("--out", default=os.path.join(HERE, "results.csv"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--segments", type=int, default=SEGMENTS,
                        help="segments over the whole wire (thin-wire "
                        "limit permitting)")
    parser.add_argument("--every", type=int, default=1,
                        help="measure only every n-th grid point")
    args = parser.parse_args()
    points = grid_points()[::args.every]
    with ProcessPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(measure, points, [args.binary] * len(points),
                             [args.segments] * len(points)))
    with open(args.out, "w", newline="", encoding="ascii") as out:
        writer = csv.DictWriter(out, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    print(f"{len(rows)} points written to {args.out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
