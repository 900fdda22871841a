"""The coil the calculator computes and nec2c's verdict on it, from one run
of `dipcalc check A B D F --json`: the deck, the engine and the searches
are the program's own (its full-wave check), so this measurement and the
check a user runs are the same model.
"""

import json
import subprocess
from dataclasses import dataclass


@dataclass
class Checked:
    formula_uh: float | None = None  # the calculator's coil, as computed
    resonant_uh: float | None = None  # the coil that resonates at F
    formula_resonance_mhz: float | None = None
    segments: int | None = None
    failure: str = ""  # why there are no figures


def full_wave_check(binary: str, a: str, b: str, d: str, f: str) -> Checked:
    """Checks the dipole of the typed entries A, B, D and F."""
    run = subprocess.run([binary, "check", a, b, d, f, "--json"],
                         capture_output=True, text=True, timeout=120,
                         check=False)
    if run.returncode == 2:
        raise RuntimeError(f"{binary} check refused {a} {b} {d} {f}: "
                           f"{run.stderr}")
    if run.returncode != 0:
        return Checked(failure=run.stderr.strip().removeprefix("dipcalc: "))
    figures = json.loads(run.stdout)
    return Checked(figures["formula_uH"], figures["resonant_uH"],
                   figures["formula_resonance_MHz"], figures["segments"])
