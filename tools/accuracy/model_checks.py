#!/usr/bin/env python3
"""How much the model itself can be trusted, written to model_checks.txt.

- Segments: a sample of the measured points again with half and with twice
  the segments. A coil sits on one segment, so this is also how much the
  result depends on the length over which the coil's inductance is lumped,
  which in a real antenna is the coil's own length.
- Copper: the same sample with the wire's copper loss (5.8E7 S/m).
- Plain half wave: an unloaded wire of a free-space half wave, whose
  resonance a textbook puts a few percent below F (thinner wire, closer).
"""

import argparse
import csv
import os
import sys
from concurrent.futures import ProcessPoolExecutor
from dataclasses import replace

from grid import DIAMETERS, FREQUENCIES, HALF_WAVE_FEET_MHZ
from nec_dipole import SEGMENTS, loaded_dipole
from resonance import resonant_frequency

HERE = os.path.dirname(os.path.abspath(__file__))

COPPER = 5.8e7


def shifts(row: dict) -> tuple[float, float, float]:
    """Resonance shift (percent of F) with fewer segments, with more
    segments and with copper."""
    f = float(row["f_mhz"])
    base = loaded_dipole(float(row["a_ft"]), float(row["b_ft"]),
                         float(row["d_in"]), float(row["l_shown_uh"]))
    reference = float(row["resonant_mhz"])
    moved = [resonant_frequency(replace(base, segments=SEGMENTS // 2), f),
             resonant_frequency(replace(base, segments=2 * SEGMENTS), f),
             resonant_frequency(replace(base, conductivity=COPPER), f)]
    return tuple((m - reference) / f * 100 for m in moved)


def shift_line(what: str, shifts_percent) -> str:
    size = sorted(abs(s) for s in shifts_percent)
    return (f"  {what}: median |shift| {size[len(size) // 2]:.3f} %, "
            f"range {min(shifts_percent):+.3f} .. {max(shifts_percent):+.3f}"
            " % of F")


def plain_half_wave(f: str, d: str) -> float:
    mhz = float(f)
    wire = loaded_dipole(HALF_WAVE_FEET_MHZ / mhz, 0.0, float(d), 0.0)
    return resonant_frequency(wire, mhz) / mhz


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results",
                        default=os.path.join(HERE, "results.csv"))
    parser.add_argument("--out",
                        default=os.path.join(HERE, "model_checks.txt"))
    parser.add_argument("--every", type=int, default=9)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    with open(args.results, newline="", encoding="ascii") as results:
        ok = [r for r in csv.DictReader(results) if r["status"] == "ok"]
    sample = ok[::args.every]
    pairs = [(f, d) for f in FREQUENCIES for d in DIAMETERS]
    with ProcessPoolExecutor(args.jobs) as pool:
        moved = list(pool.map(shifts, sample))
        plain = list(pool.map(plain_half_wave, *zip(*pairs)))
    fewer, finer, copper = zip(*moved)
    lines = [f"{len(sample)} of {len(ok)} measured points rerun; the "
             "resonance moves against the measurement with",
             shift_line(f"{SEGMENTS // 2} instead of {SEGMENTS} segments",
                        fewer),
             shift_line(f"{2 * SEGMENTS} instead of {SEGMENTS} segments",
                        finer),
             shift_line(f"copper loss ({COPPER:.1E} S/m)", copper),
             "", "Unloaded wire one free-space half wave long "
             "(resonance / F):"]
    lines += [f"  F = {f:>5} MHz, D = {d} in: {ratio:.4f}"
              for (f, d), ratio in zip(pairs, plain)]
    text = "\n".join(lines) + "\n"
    with open(args.out, "w", encoding="ascii") as out:
        out.write(text)
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
