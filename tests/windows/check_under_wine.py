#!/usr/bin/env python3
"""The full-wave check in the Windows build under wine64, with nec2c.exe
beside dipcalc.exe as the release zip has it: `dipcalc check` and the
transcript of `dipcalc --check` as the native program gives them, the
check row in the console (keys typed meanwhile kept, Ctrl+C breaking it
off), and no temporary folder left behind.

    tests/windows/check_under_wine.py BUILD   (a Windows build with the tests)

NEC2C_EXE names the engine (build/nec2c/windows/nec2c.exe), DIPCALC_NATIVE
the native program (build/run/dipcalc).
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import e2e_under_wine as e2e

ROOT = e2e.ROOT
NEC2C_EXE = os.environ.get("NEC2C_EXE", os.path.join(ROOT, "build", "nec2c", "windows", "nec2c.exe"))
NATIVE = os.environ.get("DIPCALC_NATIVE", os.path.join(ROOT, "build", "run", "dipcalc"))
TYPICAL = ["50", "10", "0.0641", "7.15"]
TYPICAL_ENTRIES = b"50\n10\n0.0641\n7.15\n4\n"


def native(args, entries=None):
    return subprocess.run([NATIVE, *args], input=entries, capture_output=True, timeout=60)


def under_wine(program, args, cwd=None):
    """Standard error to a file: a wineserver started by the run keeps a pipe open."""
    with tempfile.TemporaryFile() as errors:
        r = subprocess.run([e2e.WINE, program, *args], stdout=subprocess.PIPE, stderr=errors, timeout=120, cwd=cwd)
        errors.seek(0)
        return r.returncode, r.stdout.replace(b"\r\n", b"\n"), errors.read().replace(b"\r\n", b"\n")


def private_folders_left():
    """The program's own: not those the engine runner's unit tests make meanwhile (dipcalc-nec-test-*)."""
    prefix = os.environ.get("WINEPREFIX", os.path.join(ROOT, "build", "wine"))
    found = glob.glob(os.path.join(prefix, "drive_c", "users", "**", "dipcalc-nec-*"), recursive=True)
    return [path for path in found if "dipcalc-nec-test-" not in path]


class TheCheckCommand(unittest.TestCase):
    def program(self):
        return os.path.join(e2e.BUILD, "dipcalc.exe")

    def test_the_report_json_and_plot_are_the_native_ones(self):
        for extra in ([], ["--json"]):
            with self.subTest(extra=extra):
                status, out, err = under_wine(self.program(), ["check", *TYPICAL, *extra])
                self.assertEqual(status, 0, err)
                self.assertEqual(out, native(["check", *TYPICAL, *extra]).stdout)
        with tempfile.TemporaryDirectory() as folder:
            status, _, err = under_wine(self.program(), ["check", *TYPICAL, "--svg", "plot.svg"], cwd=folder)
            self.assertEqual(status, 0, err)
            native(["check", *TYPICAL, "--svg", os.path.join(folder, "native.svg")])
            with open(os.path.join(folder, "plot.svg"), "rb") as ours, open(os.path.join(folder, "native.svg"), "rb") as theirs:
                self.assertEqual(ours.read(), theirs.read())
        self.assertEqual(private_folders_left(), [])

    def test_a_plot_that_cannot_be_written_says_why_and_the_report_is_kept(self):
        with tempfile.TemporaryDirectory() as folder:
            status, out, err = under_wine(self.program(), ["check", *TYPICAL, "--svg", "no-such-folder\\plot.svg"],
                                          cwd=folder)
        self.assertEqual(status, 1, err)
        self.assertEqual(out, native(["check", *TYPICAL]).stdout)
        self.assertEqual(err, b"dipcalc: cannot write no-such-folder\\plot.svg: No such file or directory\n")
        self.assertEqual(private_folders_left(), [])

    def test_wrong_arguments_give_the_usage_and_status_2(self):
        for args in (["check", "50", "10"], ["check", "50", "10", "x", "7.15"]):
            with self.subTest(args=args):
                status, out, err = under_wine(self.program(), args)
                self.assertEqual(status, 2)
                self.assertIn(b"usage: dipcalc check A B D F", err)
                self.assertEqual(out, b"")

    def test_without_nec2c_exe_beside_it_the_check_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            alone = shutil.copy(self.program(), folder)
            status, out, err = under_wine(alone, ["check", *TYPICAL])
            self.assertEqual(status, 1, err)
            self.assertIn(b"nec2c.exe", err)


class TheCheckRow(unittest.TestCase):
    def test_the_transcript_is_the_native_one(self):
        run = e2e.run_redirected(TYPICAL_ENTRIES, args=["--check"])
        self.assertEqual(run.status, 0, run)
        expected = native(["--check"], TYPICAL_ENTRIES)
        self.assertIn(b"NEC-2: 7.", expected.stdout)
        self.assertEqual(run.output.replace(b"\r\n", b"\n"), expected.stdout, run)

    def console(self):
        p = e2e.Program(self, args=["--check"])
        self.addCleanup(p.close)
        p.wait_for_text("A = LENGTH IN FEET", e2e.START_SECONDS)
        for entry in TYPICAL[:3]:
            p.entry(entry)
        p.type(TYPICAL[3])
        return p

    def test_the_row_shows_in_its_colour_and_keys_typed_meanwhile_are_kept(self):
        p = self.console()
        p.keys("Enter")
        p.type("4")  # while nec2c runs
        p.wait_for_text("NEC-2: 7.")
        rows = p.rows()
        row = next(r for r in rows if "".join(c[0] for c in r).startswith("NEC-2: "))
        self.assertEqual({(c[1], c[2]) for c in row[:60]}, {("Y", "k")}, "yellow on black")
        p.wait_for_text("CHOOSE 1 OR 2:? 4")
        p.keys("Enter")
        p.wait_for_text("PROGRAM COMPLETED")
        p.expect_ending(0)
        self.assertEqual(private_folders_left(), [])

    def test_ctrl_c_while_nec2c_runs_breaks_off_the_check_and_the_program(self):
        p = self.console()
        p.keys("Enter", "C-c")
        p.wait_for_text("*Break*")
        self.assertNotIn("NEC-2: 7.", p.text())
        p.at_the_key_wait()
        p.keys("x")
        p.expect_ending(130)
        self.assertEqual(private_folders_left(), [])


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: check_under_wine.py BUILD [unittest arguments]")
    e2e.BUILD = os.path.abspath(sys.argv[1])
    shutil.copy(NEC2C_EXE, e2e.BUILD)  # beside dipcalc.exe, as in the zip
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == "__main__":
    main()
