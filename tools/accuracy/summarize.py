#!/usr/bin/env python3
"""Turns the measured grid (results.csv) into the figures of summary.txt."""

import argparse
import csv
import os
import statistics
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))

COIL_CHANGE_UP_TO = 0.90  # length fraction


def nearest_rank(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def number(row, column):
    return float(row[column]) if row[column] else None


def spread(rows, column):
    values = [number(r, column) for r in rows if r[column]]
    if not values:
        return "-"
    size = [abs(v) for v in values]
    return (f"median |x| {statistics.median(size):6.2f}  "
            f"range {min(values):+8.2f} .. {max(values):+8.2f}")


def overall(ok):
    dev = [abs(number(r, "deviation_percent")) for r in ok]
    worst = max(ok, key=lambda r: abs(number(r, "deviation_percent")))
    # Near a half wave the shown coil tends to zero, and so its error in
    # percent grows without bound: the table by length shows that part.
    change = [abs(number(r, "coil_change_percent")) for r in ok
              if r["coil_change_percent"]
              and float(r["length_fraction"]) <= COIL_CHANGE_UP_TO]
    lines = [
        "Resonance against the design frequency F, all measured points:",
        f"  typical (median |deviation|)   {statistics.median(dev):.2f} %",
        f"  90 % of points within          {nearest_rank(dev, 0.9):.2f} %",
        f"  worst                          "
        f"{number(worst, 'deviation_percent'):+.2f} %  "
        f"({number(worst, 'deviation_khz'):+.0f} kHz at F = {worst['f_mhz']}"
        f" MHz: A = {worst['a_ft']} ft, B = {worst['b_ft']} ft, "
        f"D = {worst['d_in']} in, L = {worst['l_shown_uh']} uH)",
        f"  coil change to hit F, A up to {COIL_CHANGE_UP_TO} of a half "
        f"wave: median |change| {statistics.median(change):.1f} %, "
        f"worst {max(change):.0f} %",
        "", "In kHz, by band:"]
    for band in sorted({r["f_mhz"] for r in ok}, key=float):
        khz = [number(r, "deviation_khz") for r in ok if r["f_mhz"] == band]
        lines.append(f"  F = {band:>5} MHz: median |deviation| "
                     f"{statistics.median(map(abs, khz)):5.0f} kHz, range "
                     f"{min(khz):+5.0f} .. {max(khz):+5.0f} kHz")
    return lines


def _median_and_range(values):
    if not values:
        return " " * 30
    return (f"{statistics.median(map(abs, values)):9.1f}"
            f"{min(values):+10.1f} ..{max(values):+8.1f}")


def by_length(rows):
    lines = ["", "By overall length A as a fraction of a half wave "
             "(deviation and coil change in %;",
             "for the points with a negative L, the coil the wire needs):",
             f"{'A':>6}{'measured':>12}{'deviation':>30}{'coil change':>30}"
             "  negative L:",
             f"{'':>18}{'med |x|':>9}{'range':>21}{'med |x|':>9}{'range':>21}"
             "  coil needed, uH"]
    for fraction in sorted({r["length_fraction"] for r in rows}, key=float):
        group = [r for r in rows if r["length_fraction"] == fraction]
        ok = [r for r in group if r["status"] == "ok"]
        line = f"{fraction:>6}{len(ok):>5} of {len(group):>3}"
        for column in ("deviation_percent", "coil_change_percent"):
            line += _median_and_range([number(r, column) for r in ok
                                       if r[column]])
        needed = [number(r, "coil_for_f_uh") for r in group
                  if r["status"] == "negative L" and r["coil_for_f_uh"]]
        if needed:
            line += (f"  {len(needed):>2}: {min(needed):+.2f} .. "
                     f"{max(needed):+.2f}")
        lines.append(line.rstrip())
    return lines


def by_column(ok, column, title):
    lines = ["", f"By {title} (deviation %):"]
    for value in sorted({r[column] for r in ok}, key=float):
        group = [r for r in ok if r[column] == value]
        lines.append(f"  {value:>5}: {len(group):3d} points, "
                     f"{spread(group, 'deviation_percent')}")
    return lines


def summary(rows):
    statuses = Counter(r["status"] for r in rows)
    ok = [r for r in rows if r["status"] == "ok"]
    lines = [f"{len(rows)} grid points: "
             + ", ".join(f"{n} {s}" for s, n in sorted(statuses.items())), ""]
    lines += overall(ok)
    lines += by_length(rows)
    lines += by_column(ok, "coil_fraction", "coil distance B as a fraction "
                       "of A/2")
    lines += by_column(ok, "d_in", "conductor diameter D in inches")
    lines += by_column(ok, "f_mhz", "band F in MHz")
    return "\n".join(lines) + "\n"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results",
                        default=os.path.join(HERE, "results.csv"))
    parser.add_argument("--out", default=os.path.join(HERE, "summary.txt"))
    args = parser.parse_args()
    with open(args.results, newline="", encoding="ascii") as results:
        rows = list(csv.DictReader(results))
    text = summary(rows)
    with open(args.out, "w", encoding="ascii") as out:
        out.write(text)
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
