#!/usr/bin/env python3
"""The Windows program in its console, end to end: dipcalc.exe under wine64
in a tmux pane of 80x25, driven by `tmux send-keys` and read back with
`tmux capture-pane -e`, compared with the screen fixtures the POSIX
end-to-end tests use (tests/e2e/fixtures/*.screen). The keys no terminal can
send (Pause, Ctrl+Break, Ctrl+PrtSc) go into the program's console input
through the test-only tool inject-keys.exe; console-modes-around.exe runs
the program and reads the console's modes before and after it, which every
ending must give back as found.

    tests/windows/e2e_under_wine.py BUILD   (a Windows build with the tests)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE = os.path.join(ROOT, "tests", "windows", "wine")
FIXTURES = os.path.join(ROOT, "tests", "e2e", "fixtures")
BUILD = None  # set from the command line

# The 16 colours of the text palette as the renderer draws them (24-bit),
# by the fixtures' colour letters.
PALETTE = {
    (0x00, 0x00, 0x00): "k", (0x00, 0x00, 0xAA): "b", (0x00, 0xAA, 0x00): "g", (0x00, 0xAA, 0xAA): "c",
    (0xAA, 0x00, 0x00): "r", (0xAA, 0x00, 0xAA): "m", (0xAA, 0x55, 0x00): "y", (0xAA, 0xAA, 0xAA): "w",
    (0x55, 0x55, 0x55): "K", (0x55, 0x55, 0xFF): "B", (0x55, 0xFF, 0x55): "G", (0x55, 0xFF, 0xFF): "C",
    (0xFF, 0x55, 0x55): "R", (0xFF, 0x55, 0xFF): "M", (0xFF, 0xFF, 0x55): "Y", (0xFF, 0xFF, 0xFF): "W",
}
ANSI = "krgybmcw"  # SGR 30-37 and 40-47, in ANSI order, as fixture letters

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
START_SECONDS = 60  # the first start in a new wine prefix creates it (about 20 s)
STEP_SECONDS = 20


def parse_pane(captured):
    """The pane's rows as lists of (glyph, foreground, background) letters.
    tmux writes a colour where it changes, also from one row to the next."""
    rows = []
    fg, bg = ".", "."
    for line in captured.split("\n"):
        cells = []
        at = 0
        while at < len(line):
            m = SGR.match(line, at)
            if m:
                fg, bg = apply_sgr(m.group(1), fg, bg)
                at = m.end()
                continue
            if line[at] == "\x1b":  # any other sequence: skipped
                end = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|.)").match(line, at)
                at = end.end() if end else at + 1
                continue
            cells.append((line[at], fg, bg))
            at += 1
        rows.append(cells)
    return rows


def apply_sgr(params, fg, bg):
    values = [int(v) if v else 0 for v in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            fg, bg = ".", "."
        elif v in (38, 48) and i + 4 < len(values) + 1 and values[i + 1] == 2:
            letter = PALETTE.get(tuple(values[i + 2:i + 5]), "?")
            fg, bg = (letter, bg) if v == 38 else (fg, letter)
            i += 4
        elif v in (38, 48) and values[i + 1:i + 2] == [5]:
            n = values[i + 2]
            letter = (ANSI[n] if n < 8 else ANSI[n - 8].upper()) if n < 16 else "?"
            fg, bg = (letter, bg) if v == 38 else (fg, letter)
            i += 2
        elif 30 <= v <= 37:
            fg = ANSI[v - 30]
        elif 90 <= v <= 97:
            fg = ANSI[v - 90].upper()
        elif 40 <= v <= 47:
            bg = ANSI[v - 40]
        elif 100 <= v <= 107:
            bg = ANSI[v - 100].upper()
        elif v == 39:
            fg = "."
        elif v == 49:
            bg = "."
        i += 1
    return fg, bg


def load_fixture(name):
    """A screen fixture: its cursor (row, column) and its sections' rows."""
    fixture = {"cursor": None, "text": [], "background": [], "foreground": []}
    section = None
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("#") or not line:
                continue
            if line.startswith("cursor "):
                row, column = line.split()[1].split(",")
                fixture["cursor"] = (int(row), int(column))
            elif line in ("text", "background", "foreground"):
                section = line
            elif line.startswith("|") and line.endswith("|"):
                fixture[section].append(line[1:-1])
    return fixture


def differences(fixture, rows, cursor):
    """What of the fixture the pane does not show, one line per row."""
    found = []

    def cell(r, c):
        return rows[r][c] if r < len(rows) and c < len(rows[r]) else (" ", ".", ".")

    for r, want in enumerate(fixture["text"]):
        got = "".join(cell(r, c)[0] for c in range(len(want)))
        if any(w != g and w != "\u2591" for w, g in zip(want, got)):
            found.append(f"row {r + 1} text\n  want |{want}|\n  got  |{got}|")
    # Wine's console writes black on its terminal as the terminal's default.
    for r, want in enumerate(fixture["background"]):
        got = "".join(cell(r, c)[2] for c in range(len(want))).replace(".", "k")
        if any(w != g and w != "*" for w, g in zip(want, got)):
            found.append(f"row {r + 1} background\n  want |{want}|\n  got  |{got}|")
    for r, want in enumerate(fixture["foreground"]):
        got = "".join(cell(r, c)[1] for c in range(len(want)))
        if any(w != g and w != "*" for w, g in zip(want, got)):
            found.append(f"row {r + 1} foreground\n  want |{want}|\n  got  |{got}|")
    if fixture["cursor"] and fixture["cursor"] != cursor:
        found.append(f"cursor at {cursor}, not {fixture['cursor']}")
    return found


class Program:
    """dipcalc.exe in its console, in a tmux pane of its own."""

    def __init__(self, test, entries=None, args=()):
        """entries: bytes for a redirected standard input, the screen still on the console;
        args: the program's arguments."""
        self.test = test
        self.folder = tempfile.mkdtemp(prefix="dipcalc-wine-")
        self.socket = os.path.join(self.folder, "tmux.socket")  # goes with the folder
        self.report = os.path.join(self.folder, "modes.txt")
        config = os.path.join(self.folder, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g status off\n")
        around = os.path.join(BUILD, "console-modes-around.exe")
        program = os.path.join(BUILD, "dipcalc.exe")
        redirect = ""
        if entries is not None:
            entries_file = os.path.join(self.folder, "entries.txt")
            with open(entries_file, "wb") as f:
                f.write(entries)
            redirect = f" < {entries_file}"
        arguments = "".join(f" {a}" for a in args)
        command = f"cd {ROOT} && LANG=C.UTF-8 {WINE} {around} {self.report} {program}{arguments}{redirect}; sleep 3600"
        self.tmux("-f", config, "new-session", "-d", "-x", "80", "-y", "25", command)

    def tmux(self, *args, capture=False):
        result = subprocess.run(["tmux", "-S", self.socket, *args], check=True, text=True,
                                stdout=subprocess.PIPE if capture else None)
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.folder, ignore_errors=True)

    # Keys, one at a time. Wine's console joins an Esc that it reads
    # together with the next key into Alt with that key, and on a loaded
    # machine no pause is sure to part them: after an Esc the tests wait for
    # what it did on the screen before the next key.
    def keys(self, *keys):
        for key in keys:
            self.tmux("send-keys", "-t", "0", key)
            time.sleep(0.15)

    def type(self, text):
        self.tmux("send-keys", "-t", "0", "-l", text)
        time.sleep(0.15)

    def entry(self, text):
        self.type(text)
        self.keys("Enter")

    def process_id(self, seconds=STEP_SECONDS):
        """This pane's dipcalc.exe, as console-modes-around reports it. Not
        its name, which could also be that of an earlier test's program the
        wineserver has not let go of yet: keys must not go there."""
        until = time.time() + seconds
        while time.time() < until:
            for line in self.report_lines():
                if line.startswith("program "):
                    return line.split()[1]
            time.sleep(0.1)
        self.test.fail(f"the program was not started within {seconds} s; the pane shows:\n{self.text()}")

    def inject(self, *keys):
        subprocess.run([WINE, os.path.join(BUILD, "inject-keys.exe"), self.process_id(), *keys], check=True)
        time.sleep(0.2)

    def title(self):
        r = subprocess.run([WINE, os.path.join(BUILD, "inject-keys.exe"), self.process_id(), "title"], check=True,
                           stdout=subprocess.PIPE, text=True)
        return r.stdout.strip()

    def rows(self):
        return parse_pane(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "0", capture=True))

    def text(self):
        return "\n".join("".join(c[0] for c in row).rstrip() for row in self.rows())

    def cursor(self):
        y, x = self.tmux("display-message", "-p", "-t", "0", "#{cursor_y},#{cursor_x}", capture=True).split(",")
        return int(y) + 1, int(x) + 1

    def wait_for_text(self, wanted, seconds=STEP_SECONDS):
        until = time.time() + seconds
        while time.time() < until:
            if wanted in self.text():
                return
            time.sleep(0.1)
        self.test.fail(f"no {wanted!r} within {seconds} s; the pane shows:\n{self.text()}")

    def wait_for_window(self, lines, columns, seconds=STEP_SECONDS):
        """The console's window of COLUMNS, smaller than the pane, showing
        LINES from its top: all of it, not a frame wine is still writing out."""
        until = time.time() + seconds
        while True:
            shown = [line[:columns].ljust(columns) for line in self.text().split("\n")[:len(lines)]]
            if shown == [line.ljust(columns) for line in lines]:
                return
            if time.time() > until:
                self.test.fail(f"no window of {lines!r} within {seconds} s; the pane shows:\n{self.text()}")
            time.sleep(0.1)

    def wait_for_screen(self, name, seconds=STEP_SECONDS):
        fixture = load_fixture(name)
        until = time.time() + seconds
        while True:
            found = differences(fixture, self.rows(), self.cursor())
            if not found:
                return
            if time.time() > until:
                self.test.fail(f"{name}:\n" + "\n".join(found) + "\nThe pane shows:\n" + self.text())
            time.sleep(0.2)

    def ended(self, seconds=STEP_SECONDS):
        """The report of console-modes-around once the program has ended."""
        until = time.time() + seconds
        while time.time() < until:
            lines = self.report_lines()
            if any(line.startswith("status ") for line in lines):
                return {line.split(" ", 1)[0]: line.split(" ", 1)[1] for line in lines if line}
            time.sleep(0.1)
        self.test.fail(f"the program did not end within {seconds} s; the pane shows:\n{self.text()}")

    def report_lines(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report) as f:
            return f.read().split("\n")

    def at_the_key_wait(self):
        """The key wait shown: keys typed during its brief pause do not count."""
        self.wait_for_text("Hit any key to return to system")
        time.sleep(0.6)

    def expect_ending(self, status):
        report = self.ended()
        self.test.assertEqual(report["status"], str(status))
        self.test.assertEqual(report["before"], report["after"], "the console given back as found")


TYPICAL_PASS = ["50", "10", "0.0641", "7.15"]


class InTheConsole(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)
        self.addCleanup(self.program.close)
        self.program.wait_for_text("A = LENGTH IN FEET", START_SECONDS)

    def enter_all(self, entries):
        for entry in entries:
            self.program.entry(entry)

    def rest_of_the_typical_pass(self):
        """After the first entry, 50: the dipole screen as the fixture shows it."""
        self.enter_all(TYPICAL_PASS[1:])
        self.program.type("4")
        self.program.wait_for_screen("typical_pass.screen")

    def test_typical_pass_and_quit(self):
        p = self.program
        self.assertEqual(p.title(), "dipcalc", "the window's title while it runs")
        self.enter_all(TYPICAL_PASS)
        p.wait_for_text("7.21 uHy")
        p.type("4")
        p.wait_for_screen("typical_pass.screen")
        p.keys("Enter")
        p.wait_for_text("PROGRAM COMPLETED")
        p.expect_ending(0)

    def test_coil_screen(self):
        p = self.program
        self.enter_all(TYPICAL_PASS + ["2", "64.1", "2", "20"])
        p.type("4")
        p.wait_for_screen("coil_screen.screen")
        p.keys("Enter")
        p.expect_ending(0)

    def test_wire_table(self):
        p = self.program
        self.enter_all(TYPICAL_PASS + ["3"])
        p.wait_for_screen("wire_table.screen")

    def test_ctrl_c_in_an_entry_breaks(self):
        p = self.program
        p.type("12")
        p.keys("C-c")
        p.wait_for_text("? 12*Break*")
        p.at_the_key_wait()
        p.keys("x")
        p.expect_ending(130)

    def test_a_resize_during_an_entry_redraws_it(self):
        p = self.program
        p.type("5")
        p.tmux("resize-window", "-t", "0", "-x", "100", "-y", "30")
        time.sleep(0.5)
        p.tmux("resize-window", "-t", "0", "-x", "80", "-y", "25")
        time.sleep(0.5)
        p.entry("0")
        self.rest_of_the_typical_pass()

    def test_a_window_too_small_shows_the_notice_then_the_screen_at_once(self):
        p = self.program
        self.enter_all(TYPICAL_PASS)
        p.wait_for_text("7.21 uHy")
        p.inject("window:70x20")
        p.wait_for_window(["dipcalc needs a window of at least 80x24 (this one is 70x20)"] + [""] * 19, 70)
        self.assertNotIn("7.2", p.text(), "no cut figure that looks whole")
        p.inject("window:80x25")
        p.wait_for_text("(L=)     7.21 uHy")  # with no key pressed
        p.type("4")
        p.wait_for_screen("typical_pass.screen")

    def test_esc_before_a_digit_erases_the_line(self):
        p = self.program
        p.type("99")
        p.wait_for_text("(LESS THAN 1/2 WAVE)    ? 99")
        p.keys("Escape")
        p.wait_for_screen("dipole_start.screen")  # the line erased, and the Esc read on its own
        p.entry("50")
        self.rest_of_the_typical_pass()

    def test_pause_stands_still_until_a_key_which_is_not_typed(self):
        p = self.program
        p.inject("pause")
        p.inject("shift")  # a shift key does not end the pause
        p.type("9")        # this one does, and is not typed
        p.entry("50")
        self.rest_of_the_typical_pass()

    def test_ctrl_break_breaks_an_entry(self):
        p = self.program
        p.type("3")
        p.inject("ctrl-break")
        p.wait_for_text("? 3*Break*")
        p.at_the_key_wait()
        p.keys("Enter")
        p.expect_ending(130)

    def test_ctrl_prtsc_without_a_printer_is_a_device_fault(self):
        # Wine here has no default printer: the echo cannot start. The key
        # arrives as Windows often gives it, its key-up alone.
        p = self.program
        p.inject("ctrl-prtsc-up")
        p.wait_for_text("Device fault in line No line number in module DIPCALC  at address")
        p.at_the_key_wait()
        p.keys("Enter")
        p.expect_ending(1)


class WithTheInputRedirected(unittest.TestCase):
    """Entries from a file, the screen on the console: no key wait at the end."""

    def start(self, entries):
        program = Program(self, entries)
        self.addCleanup(program.close)
        return program

    def test_a_scripted_pass_shows_its_screens(self):
        p = self.start(b"50\r\n10\r\n0.0641\r\n7.15\r\n4\r\n")
        p.wait_for_text("PROGRAM COMPLETED", START_SECONDS)
        p.expect_ending(0)

    def test_the_end_of_the_entries_is_reported_without_a_key_wait(self):
        p = self.start(b"50\n10\n")
        p.wait_for_text("Input past end of file in line No line number in module DIPCALC  at address", START_SECONDS)
        p.expect_ending(1)
        self.assertNotIn("Hit any key", p.text())


class Redirected:
    """What a run with standard input and output redirected left: its status,
    its standard output (the transcript) and its standard error."""

    def __init__(self, status, output, errors):
        self.status, self.output, self.errors = status, output, errors

    def __str__(self):
        """For a failure's message: everything the run left, so that a rare
        failure can be understood from the log alone."""
        return (f"exit status {self.status}\nstandard error:\n{self.errors.decode('utf-8', 'replace')}"
                f"\nstandard output:\n{self.output.decode('utf-8', 'replace')}")


def run_redirected(entries, through_files=False, args=()):
    """dipcalc.exe with its standard input and output redirected. Its standard
    error goes to a file: a wineserver that the run starts inherits it and
    outlives the program by a second or two, and a pipe would be read until then."""
    program = os.path.join(BUILD, "dipcalc.exe")
    with tempfile.TemporaryDirectory() as folder:
        entries_file, out_file = os.path.join(folder, "entries.txt"), os.path.join(folder, "out.txt")
        errors_file = os.path.join(folder, "errors.txt")
        with open(entries_file, "wb") as f:
            f.write(entries)
        with open(errors_file, "wb") as errors:
            if through_files:
                with open(entries_file, "rb") as given, open(out_file, "wb") as taken:
                    r = subprocess.run([WINE, program, *args], stdin=given, stdout=taken, stderr=errors,
                                       timeout=STEP_SECONDS * 3)
                with open(out_file, "rb") as f:
                    output = f.read()
            else:
                r = subprocess.run([WINE, program, *args], input=entries, stdout=subprocess.PIPE, stderr=errors,
                                   timeout=STEP_SECONDS * 3)
                output = r.stdout
        with open(errors_file, "rb") as f:
            return Redirected(r.returncode, output, f.read())


class WithoutAnInputOrAReader(unittest.TestCase):
    """Ended as on a POSIX system: a closed standard input is at its end, a
    reader gone is SIGPIPE's status."""

    def test_a_closed_input_is_input_past_end_of_file(self):
        with tempfile.TemporaryFile() as out:
            r = subprocess.run(f"exec {WINE} {os.path.join(BUILD, 'dipcalc.exe')} <&-", shell=True, stdout=out,
                               stderr=subprocess.DEVNULL, timeout=STEP_SECONDS * 3)
            out.seek(0)
            lines = out.read().decode("utf-8").replace("\r\n", "\n").rstrip("\n").split("\n")
        self.assertEqual(r.returncode, 1)
        self.assertRegex(lines[-1], "^Input past end of file in line No line number in module DIPCALC")

    def test_a_reader_gone_is_status_141(self):
        # The reader is gone before the first write: wine says the pipe is
        # not connected. The status is the program's own, not a death by
        # SIGPIPE (which Python would show as -13).
        entries = b"50\n10\n0.0641\n7.15\n2\n64.1\n2\n20\n4\n"
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            r = subprocess.run([WINE, os.path.join(BUILD, "dipcalc.exe")], input=entries, stdout=write_end,
                               stderr=subprocess.DEVNULL, timeout=STEP_SECONDS * 3)
        finally:
            os.close(write_end)
        self.assertEqual(r.returncode, 141)


class TheProgramFile(unittest.TestCase):
    """What Explorer and a Windows user's habits read from dipcalc.exe."""

    def test_its_resources_name_it_and_ask_for_utf8(self):
        r = subprocess.run([WINE, os.path.join(BUILD, "resources-of.exe"), os.path.join(BUILD, "dipcalc.exe")],
                           stdout=subprocess.PIPE, text=True, check=True, timeout=STEP_SECONDS * 3)
        lines = r.stdout.split("\n")
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            version = re.search(r"project\(dipcalc VERSION ([0-9.]+)", f.read()).group(1)
        for wanted in ("ProductName dipcalc", f"ProductVersion {version}", f"FileVersion {version}",
                       "OriginalFilename dipcalc.exe", "icon-loads 16", "icon-loads 32", "icon-loads 256"):
            self.assertIn(wanted, lines, r.stdout)
        self.assertRegex(r.stdout, r"LegalCopyright Copyright \(c\) [0-9]+ .*; MIT License")
        manifest = r.stdout.split("manifest\n", 1)[1]
        self.assertRegex(manifest, r"<activeCodePage[^>]*>UTF-8</activeCodePage>")
        self.assertIn('<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>', manifest, "Windows 10 and 11")

    def test_slash_question_mark_is_the_help(self):
        program = os.path.join(BUILD, "dipcalc.exe")
        asked = subprocess.run([WINE, program, "/?"], stdout=subprocess.PIPE, timeout=STEP_SECONDS * 3)
        helped = subprocess.run([WINE, program, "--help"], stdout=subprocess.PIPE, timeout=STEP_SECONDS * 3)
        self.assertEqual(asked.returncode, 0)
        self.assertEqual(asked.stdout, helped.stdout)
        self.assertIn(b"dipcalc", asked.stdout)


class TheZipsTexts(unittest.TestCase):
    """The release zip's texts as a Windows user reads them: in Notepad, and
    with their commands typed into cmd or PowerShell."""

    TEXTS = ("README.txt", "dipcalc.txt", "LICENSE")
    # The shell of a command by its prompt.
    CMD = re.compile(r"^ +C:\\dipcalc> (.*)$")
    POWERSHELL = re.compile(r"^ +PS C:\\dipcalc> (.*)$")
    CMD_INSIDE = re.compile(r'cmd /c "([^"]*)"')

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="dipcalc-zip-")
        os.symlink(os.path.join(BUILD, "dipcalc.exe"), os.path.join(cls.folder, "dipcalc.exe"))
        zip_path = subprocess.run([os.path.join(ROOT, "packaging", "windows", "build-zip"), cls.folder, "0"],
                                  check=True, stdout=subprocess.PIPE, text=True).stdout.strip()
        with zipfile.ZipFile(zip_path) as z:
            cls.texts = {os.path.basename(n): z.read(n) for n in z.namelist() if os.path.basename(n) in cls.TEXTS}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def lines(self, name):
        return self.texts[name].decode("utf-8").split("\r\n")

    def test_notepad_shows_every_line_as_a_line(self):
        for name in self.TEXTS:
            with self.subTest(name):
                text = self.texts[name]
                self.assertNotIn(b"\n", text.replace(b"\r\n", b""), "every line ends with CR LF")
                long = [f"{i + 1}: {len(line)}" for i, line in enumerate(self.lines(name)) if len(line) > 78]
                self.assertEqual(long, [], "lines of at most 78 characters")

    def test_the_manual_is_the_windows_one(self):
        manual = self.texts["dipcalc.txt"].decode("utf-8")
        for section in ("KEYS", "REDIRECTION", "EXIT STATUS", "PRINTER", "WHAT WAS TRIED"):
            self.assertTrue(f"\r\n{section}\r\n" in manual, f"a section {section}")
        for words in ("Ctrl+Break", "Ctrl+PrtSc", "default printer", "cmd", "PowerShell", "141", "only under wine"):
            self.assertTrue(words in manual, f"{words} said in the manual")
        for posix in (r"\blp\b", r"\bSIG[A-Z]+", r"\bTERM\b", r"\bulimit\b", r"\bprintf\b", r"/usr/", r"\bterminfo\b"):
            self.assertIsNone(re.search(posix, manual), f"{posix}: the Linux manual's")
        self.assertTrue("only under wine" in self.texts["README.txt"].decode("utf-8"), "README.txt says so too")

    def commands(self, pattern):
        found = []
        for name in ("README.txt", "dipcalc.txt"):
            found += [m.group(1) for line in self.lines(name) if (m := pattern.match(line))]
        return found

    def test_powershell_commands_are_powershell_s(self):
        commands = self.commands(self.POWERSHELL)
        self.assertTrue(any(self.CMD_INSIDE.search(c) and "out.txt" in c for c in commands),
                        "a PowerShell command that writes a transcript file")
        for command in commands:
            with self.subTest(command):
                outside = self.CMD_INSIDE.sub("", command)
                self.assertNotIn("<", outside, "no < in PowerShell")
                self.assertNotIn(">", outside, "PowerShell 5.1's > writes UTF-16")
                self.assertNotRegex(outside, r"(^|[|;] *)dipcalc\b", "a program of this folder as .\\dipcalc")

    def test_scripted_commands_write_the_utf8_transcript_in_wine_s_cmd(self):
        scripted = [c for c in self.commands(self.CMD) if "<" in c]
        scripted += [m.group(1) for c in self.commands(self.POWERSHELL) if (m := self.CMD_INSIDE.search(c))]
        self.assertGreaterEqual(len(scripted), 2)
        for command in scripted:
            with self.subTest(command), tempfile.TemporaryDirectory() as folder:
                shutil.copy(os.path.join(BUILD, "dipcalc.exe"), folder)
                with open(os.path.join(folder, "entries.txt"), "wb") as f:
                    f.write(b"50\r\n10\r\n0.0641\r\n7.15\r\n4\r\n")
                r = run_in_wine_s_cmd(command, folder)
                out = file_bytes(os.path.join(folder, "out.txt"))
                self.assertEqual(r.returncode, 0, f"cmd's output: {r.stdout!r}; out.txt: {out!r}")
                self.assertIsNotNone(out, "out.txt written")
                shown = out.replace(b"\r\n", b"\n").replace(b"\f", b"^L")
                self.assertEqual(shown, fixture_bytes("typical_pass.transcript"), "the UTF-8 transcript, unchanged")


def file_bytes(path):
    """A file's bytes, or None where the run left none (for a failure's message)."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def fixture_bytes(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


class InTranscriptMode(unittest.TestCase):
    """The scripted passes of the POSIX end-to-end tests, with the same transcripts."""

    PASSES = [
        ("typical pass", b"50\n10\n0.0641\n7.15\n4\n", "typical_pass.transcript"),
        ("coil design", b"50\n10\n0.0641\n7.15\n2\n64.1\n2\n20\n4\n", "coil_pass.transcript"),
        ("CR LF line ends", b"50\r\n10\r\n0.0641\r\n7.15\r\n4\r\n", "typical_pass.transcript"),
        ("a last line without a line end", b"50\n10\n0.0641\n7.15\n4", "typical_pass.transcript"),
    ]
    ERRORS = [
        ("end of input", b"50\n10\n", "Input past end of file"),
        ("end of input after a last line without a line end", b"50\n10", "Input past end of file"),
        ("no input at all", b"", "Input past end of file"),
        ("menu answer overflows", b"50\n10\n0.0641\n7.15\n40000\n", "Overflow"),
        ("menu answer out of range", b"50\n10\n0.0641\n7.15\n-1\n", "Illegal function call"),
    ]

    def test_scripted_passes_write_the_transcripts(self):
        for through_files in (False, True):
            for name, entries, transcript in self.PASSES:
                with self.subTest(name, through_files=through_files):
                    run = run_redirected(entries, through_files)
                    self.assertEqual(run.status, 0, run)
                    self.assertNotIn(b"\n", run.output.replace(b"\r\n", b""), f"every line ends with CR LF; {run}")
                    # The fixtures show a form feed (a cleared screen) as ^L.
                    shown = run.output.replace(b"\r\n", b"\n").replace(b"\f", b"^L")
                    self.assertEqual(shown, fixture_bytes(transcript), run)

    def test_an_error_report_is_the_last_line(self):
        for name, entries, message in self.ERRORS:
            with self.subTest(name):
                run = run_redirected(entries)
                self.assertEqual(run.status, 1, run)
                lines = run.output.decode("utf-8").replace("\r\n", "\n").rstrip("\n").split("\n")
                report = re.escape(message) + " in line No line number in module DIPCALC  at address [0-9A-F]{4}:[0-9A-F]{4}"
                self.assertRegex(lines[-1], "^" + report + "$", run)
                self.assertNotIn(b"Hit any key", run.output, run)


# Wine's cmd now and then fails to start a program it has just found
# ("Application could not be started ... ShellExecuteEx failed: Internal
# error.", 1 run in 25 here, with the same folder and file that start in the
# next run): wine's own launch, before the program's first instruction. Only
# that message is run again, twice at most; anything the program does is
# judged as it comes.
WINE_COULD_NOT_START = b"Application could not be started"


def run_in_wine_s_cmd(command, folder):
    for _ in range(3):
        r = subprocess.run([WINE, "cmd", "/c", command], cwd=folder, timeout=STEP_SECONDS * 3,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if not (r.returncode != 0 and WINE_COULD_NOT_START in r.stdout
                and not os.path.exists(os.path.join(folder, "out.txt"))):
            return r
    return r


def main():
    global BUILD
    if len(sys.argv) < 2:
        sys.exit("usage: e2e_under_wine.py BUILD [unittest arguments]")
    BUILD = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == "__main__":
    main()
