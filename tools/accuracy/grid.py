"""The shortened dipoles measured, and the entries typed for each.

A is a fraction of a free-space half wave (491.8/F feet), B a fraction of the
half length A/2; both are typed with two decimals, as a user would.
"""

from dataclasses import dataclass
from itertools import product

HALF_WAVE_FEET_MHZ = 299.792458 / 2 / 0.3048  # 491.77 feet at 1 MHz

FREQUENCIES = ("3.6", "7.15", "14.2")
LENGTH_FRACTIONS = (0.30, 0.40, 0.50, 0.60, 0.70, 0.80,
                    0.85, 0.90, 0.93, 0.95, 0.97, 0.99)
COIL_FRACTIONS = (0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8)
DIAMETERS = ("0.04", "0.08", "0.25")


@dataclass(frozen=True)
class GridPoint:
    f: str  # the typed entries
    a: str
    b: str
    d: str
    length_fraction: float
    coil_fraction: float


def grid_points() -> list[GridPoint]:
    points = []
    for f, lf, cf, d in product(FREQUENCIES, LENGTH_FRACTIONS,
                                COIL_FRACTIONS, DIAMETERS):
        a = f"{lf * HALF_WAVE_FEET_MHZ / float(f):.2f}"
        b = f"{cf * float(a) / 2:.2f}"
        points.append(GridPoint(f, a, b, d, lf, cf))
    return points
