#!/bin/sh
# Reruns the loading-coil accuracy measurement from the top of the worktree:
# installs nec2c when missing, builds the calculator, measures the grid with
# its full-wave check and writes results.csv and summary.txt next to this
# script.
set -e
here=$(dirname "$0")
top=$(cd "$here/../.." && pwd)
cd "$top"
sh tools/ensure-packages nec2c
if [ ! -x build/run/dipcalc ]; then
  cmake --preset run
fi
cmake --build --preset run --target dipcalc
jobs=${JOBS:-6}
python3 tools/accuracy/measure.py --binary build/run/dipcalc --jobs "$jobs"
python3 tools/accuracy/summarize.py
