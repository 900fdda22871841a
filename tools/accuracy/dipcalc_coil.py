"""The coil inductance as the calculator shows it.

The calculator runs in transcript mode: the four dipole entries go in on
standard input, followed by 4 (quit) at the main menu, and the result line
"(L=)" is read back from the transcript. What is measured is therefore the
value a user would wind: the shown field has two decimals.
"""

import re
import subprocess
from dataclasses import dataclass

RESULT_LINE = re.compile(r"\(L=\)\s*%?(-?[0-9.]+)\s*uHy")
ERROR_REPORT = re.compile(r"^\s*(\S.*?) in line ", re.MULTILINE)


@dataclass
class ShownCoil:
    microhenries: float | None  # None when the formula failed
    failure: str = ""  # the run-time error message when it failed


def shown_coil(binary: str, a: str, b: str, d: str, f: str) -> ShownCoil:
    """Types A, B, D and F (as text, exactly as a user would) and reads L."""
    entries = f"{a}\n{b}\n{d}\n{f}\n4\n"
    run = subprocess.run([binary], input=entries, capture_output=True,
                         text=True, encoding="cp437", errors="replace",
                         timeout=30, check=False)
    shown = RESULT_LINE.search(run.stdout)
    if shown:
        return ShownCoil(float(shown.group(1)))
    error = ERROR_REPORT.search(run.stdout)
    if error:
        return ShownCoil(None, error.group(1))
    raise RuntimeError(f"no result line from {binary} for {entries!r}:\n"
                       f"{run.stdout}{run.stderr}")
