"""A centre-fed straight dipole with two loading coils, modelled in nec2c.

The wire lies along z, centred on the origin, in free space, perfectly
conducting unless a conductivity is given. It is built from three straight
wires joined end to end: a middle wire whose centre segment is the feed (a
voltage source, EX type 0) and whose two end segments are centred exactly on
the coils, and one wire on each side from there to the tip. Segment lengths
on the middle and the outer wires differ by a few percent at most, so the
coils sit where B puts them instead of on the nearest segment of a uniform
grid. Each coil is a series inductance (LD type 0, no resistance, no
capacitor) lumped on its one segment, about 1/200 of the wire; with B at zero
both coils are on the feed segment, as one coil of twice the inductance.
"""

import os
import re
import subprocess
import tempfile
from dataclasses import dataclass, replace

METRES_PER_FOOT = 0.3048
METRES_PER_INCH = 0.0254

# The thin-wire kernel wants segments several radii long; 8 keeps us well
# away from nec2c's own warning limit.
MIN_SEGMENT_RADII = 8.0
SEGMENTS = 201  # over the whole wire, before the thin-wire limit applies


@dataclass(frozen=True)
class Dipole:
    length_m: float
    radius_m: float
    coil_from_centre_m: float
    coil_henries: float
    segments: int = SEGMENTS
    conductivity: float | None = None  # siemens per metre; None: lossless

    def with_coil(self, henries: float) -> "Dipole":
        return replace(self, coil_henries=henries)

    def layout(self) -> tuple[int, float, int, float]:
        """(segments from the feed to a coil, their length, tip-wire
        segments, their length)."""
        half = self.length_m / 2
        target = max(self.length_m / self.segments,
                     MIN_SEGMENT_RADII * self.radius_m)
        inner = round(self.coil_from_centre_m / target)
        inner_step = self.coil_from_centre_m / inner if inner else target
        outer_length = half - inner * inner_step - inner_step / 2
        if outer_length < target / 2:
            raise ValueError("coil too close to the tip for the segments")
        outer = max(1, round(outer_length / target))
        return inner, inner_step, outer, outer_length / outer

    @property
    def coil_placement_error_m(self) -> float:
        inner, inner_step, _, _ = self.layout()
        return abs(inner * inner_step - self.coil_from_centre_m)

    @property
    def total_segments(self) -> int:
        inner, _, outer, _ = self.layout()
        return 2 * inner + 1 + 2 * outer


def loaded_dipole(a_ft: float, b_ft: float, d_in: float, l_uh: float,
                  segments: int = SEGMENTS) -> Dipole:
    return Dipole(a_ft * METRES_PER_FOOT, d_in * METRES_PER_INCH / 2,
                  abs(b_ft) * METRES_PER_FOOT, l_uh * 1e-6, segments)


def deck(dipole: Dipole, first_mhz: float, step_mhz: float, count: int) -> str:
    inner, inner_step, outer, _ = dipole.layout()
    half = dipole.length_m / 2
    joint = inner * inner_step + inner_step / 2
    r = dipole.radius_m
    middle = 2 * inner + 1
    feed = inner + 1
    cards = ["CM loaded dipole", "CE",
             f"GW 1 {middle} 0 0 {-joint:.9E} 0 0 {joint:.9E} {r:.9E}",
             f"GW 2 {outer} 0 0 {joint:.9E} 0 0 {half:.9E} {r:.9E}",
             f"GW 3 {outer} 0 0 {-half:.9E} 0 0 {-joint:.9E} {r:.9E}",
             "GE 0"]
    if inner == 0:
        # Both coils at the feed point: one segment carries both in series.
        cards.append(f"LD 0 1 1 1 0 {2 * dipole.coil_henries:.9E} 0")
    else:
        for seg in (1, middle):
            cards.append(f"LD 0 1 {seg} {seg} 0 {dipole.coil_henries:.9E} 0")
    if dipole.conductivity is not None:
        cards.append(f"LD 5 0 0 0 {dipole.conductivity:.9E}")
    cards += ["PT -1 0 0 0",
              f"EX 0 1 {feed} 0 1 0",
              f"FR 0 {count} 0 0 {first_mhz:.9E} {step_mhz:.9E}",
              "XQ", "EN"]
    return "\n".join(cards) + "\n"


INPUT_ROW = re.compile(r"ANTENNA INPUT PARAMETERS.*?\n.*?\n.*?\n(.*?)\n", re.S)


def input_impedances(dipole: Dipole, first_mhz: float, step_mhz: float,
                     count: int) -> list[tuple[float, complex]]:
    """(frequency in MHz, input impedance in ohms) for each swept frequency."""
    with tempfile.TemporaryDirectory(prefix="dipole-nec-") as work:
        card_file = os.path.join(work, "dipole.nec")
        out_file = os.path.join(work, "dipole.out")
        with open(card_file, "w", encoding="ascii") as cards:
            cards.write(deck(dipole, first_mhz, step_mhz, count))
        subprocess.run(["nec2c", f"-i{card_file}", f"-o{out_file}"],
                       check=True, capture_output=True, timeout=600)
        with open(out_file, encoding="ascii", errors="replace") as out:
            rows = INPUT_ROW.findall(out.read())
    if len(rows) != count:
        raise RuntimeError(f"nec2c gave {len(rows)} of {count} input rows")
    # nec2c prints frequencies to five digits only: use the swept values.
    impedances = []
    for i, row in enumerate(rows):
        fields = row.split()
        impedances.append((first_mhz + i * step_mhz,
                           complex(float(fields[6]), float(fields[7]))))
    return impedances
