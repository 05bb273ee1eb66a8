"""Start-up in a real terminal: help text, version and refusals in line mode with their exit
codes, every error report with its plain line, and a read-only base file."""

import os
import re
import shutil
import subprocess
import time
import unittest

from tmux_harness import (BAR, CLOSING_READY, COLUMNS, FIRST_LIST_ROW, HEADER_ROW, KISTWART, LAYOUT, LIST,
                          QUIT, QUIT_LABEL, ROWS, SOURCE_DIR, WAIT, TerminalTest)

# The sample game's base 1: its name and number, and the space its stores take of its two General
# Stores right-aligned to the last column.
SAMPLE_HEADER = "  Base Name:Rhein-Main                     1".ljust(COLUMNS - 15) + "Stores 82.2/100"

HELP = [
    "",
    "How to Use:",
    "",
    "1. Go to your UFO Directory, the one that holds GAME_1 to GAME_10",
    "",
    "2. Start kistwart with the Savegame Number",
    "",
    "Example:   kistwart 1",
    "           kistwart 2 --names en",
    "",
    "Remember: use SAVE Base! A step or a leave with changes asks first.",
    "",
    "Keep on hunting.....",
    "",
]
UNKNOWN = ["", "Unknown Savegame Number!", "",
           "Valid Numbers are:  1   2    3   4    5   6   7   8   9    10"]
NO_MOUSE = "Mouse Driver not found! ;-("
PATH_NOT_FOUND = "Path not found in module KISTWART at address 0001:004C"
HIT_ANY_KEY = "Hit any key to return to system"
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
# Standard output into a file, standard error still to the terminal.
STDOUT_TO_FILE = ["sh", "-c", 'exec "$0" "$@" > stdout.txt']


SMALL_ROWS = 24  # the usual window


def small_window_notice(rows):
    return f"window {COLUMNS}x{rows}: make it at least {COLUMNS}x{ROWS} (Escape leaves)"


def wrapped(lines):
    """The lines as the terminal shows them: a long one goes on in the next row."""
    return [line[i:i + COLUMNS] for line in lines for i in range(0, max(len(line), 1), COLUMNS)]


def settled_transcript(t, expected, timeout=WAIT):
    """The transcript once it shows `expected`, or as it stands after `timeout` (only reached when
    it never will): tmux may mark the pane dead before it has read the program's last output."""
    deadline = time.monotonic() + timeout
    while True:
        shown = t.transcript()
        if shown == expected or time.monotonic() > deadline:
            return shown
        time.sleep(0.05)




def contact():
    """The help text's fifteenth line: the address of the maintainers' contact in CMakeLists.txt."""
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as f:
        address = re.search(r'set\(KISTWART_CONTACT "[^"<]*<([^>]+)>"\)', f.read()).group(1)
    return [f"Problems or ideas? Mail {address}"]


def key_help():
    """The lines after the help text's fifteen: the options and commands, and the keys and clicks,
    as the program words them (the layout dump prints them)."""
    return [""] + LAYOUT["option_summary"] + [""] + LAYOUT["key_summary"]


def version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(kistwart VERSION ([0-9.]+)", f.read()).group(1)


def privilege_drop(test):
    """The prefix that runs the program as a user whom a read-only file refuses, or a skip."""
    if os.geteuid() != 0:
        return []
    if (shutil.which("setpriv") is None
            or subprocess.run(NOBODY + ["true"], capture_output=True).returncode != 0):
        test.skipTest("running as root and cannot drop privileges with setpriv, so a "
                      "read-only file would still open for writing")
    return NOBODY


class StartUpTest(TerminalTest):

    def test_line_mode(self):
        """Printed below what the shell showed, nothing cleared, full screen never entered;
        standard error's lines come after them."""
        cases = [  # arguments, environment, prefix, lines shown, exit code
            ((), {}, [], HELP + contact() + key_help(), 0),
            (("/?",), {}, [], HELP + contact() + key_help(), 0),
            (("?",), {}, [], HELP + contact() + key_help(), 0),
            (("-h",), {}, [], HELP + contact() + key_help(), 0),
            (("--help",), {"TERM": "dumb"}, [], HELP + contact() + key_help(), 0),
            (("--version",), {"TERM": "dumb"}, [], [f"kistwart {version()}"], 0),
            (("1",), {"TERM": "dumb"}, [], [NO_MOUSE, "kistwart: no mouse: TERM is dumb"], 1),
            (("1",), {}, ["env", "-u", "TERM"], [NO_MOUSE, "kistwart: no mouse: TERM is not set"], 1),
            (("1",), {"TERM": ""}, [], [NO_MOUSE, "kistwart: no mouse: TERM is empty"], 1),
            (("1",), {}, ["sh", "-c", 'exec "$0" "$@" < /dev/null'],
             [NO_MOUSE, "kistwart: no mouse: standard input is not a terminal"], 1),
            # The refusal went into the file; standard error shows it too.
            (("1",), {}, STDOUT_TO_FILE,
             [NO_MOUSE, "kistwart: no mouse: standard output is not a terminal"], 1),
            # No descriptors left for the signal pipe: the terminal is never taken.
            (("1",), {}, ["prlimit", "--nofile=4"],
             ["kistwart: cannot make the signal pipe: Too many open files"], 1),
            (("11",), {}, [], UNKNOWN, 2),
            (("3", "4"), {}, [], UNKNOWN, 2),  # one command tail, "3 4", read as 34
        ]
        self.copy_game()
        for args, env, prefix, lines, code in cases:
            with self.subTest(args=args, env=env, prefix=prefix):
                t = self.start(KISTWART, args, env=env, prefix=prefix, before="echo shell prompt")
                self.assertEqual(t.wait_exit(), code)
                self.assert_restored(t)
                expected = wrapped(["shell prompt"] + lines)
                self.assert_lines(settled_transcript(t, expected), expected)
        with open(os.path.join(self.dir, "stdout.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), NO_MOUSE + "\n")

    def test_the_refusal_is_said_once_where_both_streams_go_to_one_place(self):
        self.copy_game()
        env = {k: v for k, v in os.environ.items() if k != "KISTWART"}
        piped = subprocess.run([KISTWART, "1"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, cwd=self.dir, env=env, timeout=30)
        self.assertEqual((piped.returncode, piped.stdout.decode().splitlines()),
                         (1, [NO_MOUSE, "kistwart: no mouse: standard output is not a terminal"]))
        # Into a file, as `kistwart 1 > out.txt 2>&1` (the file opened once, for both).
        with open(os.path.join(self.dir, "out.txt"), "wb") as out:
            done = subprocess.run([KISTWART, "1"], stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                  cwd=self.dir, env=env, timeout=30)
        with open(os.path.join(self.dir, "out.txt"), encoding="utf-8") as f:
            self.assertEqual((done.returncode, f.read().splitlines()),
                             (1, [NO_MOUSE, "kistwart: no mouse: standard output is not a terminal"]))

    def test_error_reports_leave_a_plain_line(self):
        """Each report, once the key is hit and the screen left: its message line, then what was
        being done, on which path, in the system's words; exit code 255."""
        def overflow():
            return ["1E50"], "", []

        def too_small():
            return ["1"], "", []

        def missing_directory():
            return ["2"], "", []

        in_line_mode = ["", HIT_ANY_KEY]
        cases = [  # condition, its set-up, lines left after the shell's
            ("overflow", overflow,
             ["", "Overflow in module KISTWART at address 0001:0006"] + in_line_mode
             + ['kistwart: cannot read the savegame number "1E50": it is too large']),
            ("too small terminal", too_small,
             ["", "Illegal function call in module KISTWART at address 0001:0005"] + in_line_mode
             + ["kistwart: needs a terminal of at least 80x50; this one is 80x24"]),
            ("missing GAME directory", missing_directory,
             [PATH_NOT_FOUND,
              f"kistwart: cannot open GAME_2 in {os.path.realpath(self.dir)}/missing-GAME-directory: "
              "No such file or directory"]),
        ]
        root = self.dir
        for condition, set_up, lines in cases:
            with self.subTest(condition=condition):
                self.dir = self.subdir(os.path.join(root, condition.replace(" ", "-")))
                self.copy_game()
                args, before, prefix = set_up()
                rows = SMALL_ROWS if condition == "too small terminal" else ROWS
                t = self.start(KISTWART, args, prefix=prefix, rows=rows,
                               before="echo shell prompt" + ("; " + before if before else ""))
                if condition == "too small terminal":
                    # The notice until the window is large enough; Escape there gives up.
                    t.wait_text(SMALL_ROWS, small_window_notice(SMALL_ROWS))
                    t.send("\x1b")
                t.wait_for(lambda s: s.find(HIT_ANY_KEY), "the error report")
                self.assertEqual(t.key_until_exit(), 255)
                self.assert_restored(t)
                expected = wrapped(["shell prompt"] + lines)
                self.assert_lines(settled_transcript(t, expected), expected)

    def test_a_window_too_small_waits_until_it_is_large_enough(self):
        """Started in 80x24, the usual size: the notice on its last row, where keys and clicks do
        nothing, until the window is 80x50; then the stores screen starts."""
        base = self.copy_game()
        with open(base, "rb") as f:
            original = f.read()
        t = self.start(KISTWART, ["1"], rows=SMALL_ROWS)
        t.wait_text(SMALL_ROWS, small_window_notice(SMALL_ROWS))
        t.send("\t")  # Next Base, were it taken
        t.click(BAR, QUIT)
        time.sleep(0.2)
        self.assertEqual(t.screen().line(SMALL_ROWS), small_window_notice(SMALL_ROWS))
        t.tmux("resize-window", "-x", str(COLUMNS), "-y", str(ROWS))
        s = t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.assertEqual(s.text(HEADER_ROW), SAMPLE_HEADER)
        self.assertEqual(t.modes(), (1, 1))
        t.send("\x1b")
        t.wait_for(lambda s: s.find("Keep on hunting"), "the closing screen")
        # Keys during the closing screen's pause are dropped: Escape again until it ends.
        self.assertEqual(t.key_until_exit("\x1b"), 0)
        self.assert_restored(t)
        with open(base, "rb") as f:
            self.assertEqual(f.read(), original)

    def test_a_question_stands_in_the_notice_of_a_shrunk_window(self):
        """Shrunk to 80x30 with a change: Escape asks on the notice's row, where it can be read,
        and Escape again there drops the change."""
        base = self.copy_game()
        with open(base, "rb") as f:
            original = f.read()
        t = self.start(KISTWART, ["1"])
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        t.send("+")
        t.wait_for(lambda s: "changed" in s.text(ROWS), "the change")
        t.tmux("resize-window", "-x", str(COLUMNS), "-y", "30")
        t.wait_text(30, small_window_notice(30))
        t.send("\x1b")
        t.wait_text(30, "base 1 changed: Escape again drops it; window 80x30, make it 80x50")
        t.send("\x1b")
        # The closing box's corner: its text is below the window's last row.
        t.wait_for(lambda s: s.text(15, 3, 3) == "\u2554", "the closing screen")
        self.assertEqual(t.key_until_exit("\x1b"), 0)
        self.assert_restored(t)
        with open(base, "rb") as f:
            self.assertEqual(f.read(), original)

    def test_missing_savegame_directory(self):
        self.copy_game()
        before = sorted(os.listdir(self.dir))
        t = self.start(KISTWART, ["2"], before="echo shell prompt")
        s = t.wait_for(lambda s: s.line(4) == "Hit any key to return to system", "the error report")
        self.assert_rows(s, {1: "", 2: PATH_NOT_FOUND, 3: "", 4: "Hit any key to return to system"})
        self.assertEqual(t.modes(), (1, 1), "the report stands on the 80x50 screen")
        self.assert_colours(s, 2, range(1, COLUMNS + 1), LIST)  # as start-up left the screen
        self.assertEqual(t.key_until_exit(), 255)
        self.assert_restored(t)
        self.assert_lines(t.transcript(), wrapped([
            "shell prompt", PATH_NOT_FOUND,
            f"kistwart: cannot open GAME_2 in {os.path.realpath(self.dir)}: No such file or directory"]))
        self.assertEqual(sorted(os.listdir(self.dir)), before)

    def test_read_only_base_file(self):
        prefix = privilege_drop(self)
        os.chmod(self.dir, 0o755)
        base = self.copy_game()
        os.chmod(base, 0o444)
        with open(base, "rb") as f:
            original = f.read()
        t = self.start(KISTWART, ["1"], env={"COLORTERM": "truecolor"}, prefix=prefix)
        s = t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.assert_rows(s, {HEADER_ROW: SAMPLE_HEADER,
                             FIRST_LIST_ROW: "Stingray Raketenwerfer_____ :  2   <<>> "
                                "UNKNOWN.___________________ :  0   <<>>"})
        t.send("\x1b")
        t.wait_for(lambda s: s.find(CLOSING_READY), "the closing screen, past its pause")
        t.send("\x1b")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)
        with open(base, "rb") as f:
            self.assertEqual(f.read(), original)


if __name__ == "__main__":
    unittest.main()
