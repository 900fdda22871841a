"""Where a loaded dipole resonates, and which coil would make it resonate at F.

Resonance is the lowest frequency at which the input reactance crosses zero
going upwards (the series resonance of the fundamental mode). A coarse sweep
finds the crossing; finer sweeps inside the bracket narrow it; a straight
line through the last two reactances places it.
"""

from nec_dipole import Dipole, input_impedances

COARSE_FROM, COARSE_TO, COARSE_STEP = 0.25, 2.5, 0.05  # times the design F
REFINE_POINTS = 11
REFINE_ROUNDS = 2


def _upward_crossing(sweep):
    for (f1, z1), (f2, z2) in zip(sweep, sweep[1:]):
        if z1.imag < 0 <= z2.imag:
            return (f1, z1.imag), (f2, z2.imag)
    return None


def resonant_frequency(dipole: Dipole, design_mhz: float) -> float | None:
    count = round((COARSE_TO - COARSE_FROM) / COARSE_STEP) + 1
    sweep = input_impedances(dipole, COARSE_FROM * design_mhz,
                             COARSE_STEP * design_mhz, count)
    bracket = _upward_crossing(sweep)
    if bracket is None:
        return None
    for _ in range(REFINE_ROUNDS):
        (f1, _), (f2, _) = bracket
        step = (f2 - f1) / (REFINE_POINTS - 1)
        bracket = _upward_crossing(
            input_impedances(dipole, f1, step, REFINE_POINTS)) or bracket
    (f1, x1), (f2, x2) = bracket
    return f1 + (f2 - f1) * (-x1) / (x2 - x1)


def _reactance(dipole: Dipole, mhz: float) -> float:
    return input_impedances(dipole, mhz, 0.0, 1)[0][1].imag


def coil_for_resonance(dipole: Dipole, design_mhz: float,
                       tolerance_ohms: float = 0.01) -> float | None:
    """The coil (henries) that puts the resonance at design_mhz, by secant."""
    l0 = dipole.coil_henries
    l1 = l0 * 1.05 if l0 > 0 else l0 + 0.1e-6
    x0 = _reactance(dipole, design_mhz)
    for _ in range(25):
        x1 = _reactance(dipole.with_coil(l1), design_mhz)
        if abs(x1) < tolerance_ohms:
            return l1
        if x1 == x0:
            return None
        l0, x0, l1 = l1, x1, l1 - x1 * (l1 - l0) / (x1 - x0)
    return None
