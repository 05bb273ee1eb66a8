"""Start-up in a real terminal: help text and refusals in line mode, a missing savegame
directory, and a read-only base file."""

import os
import shutil
import subprocess
import unittest

from tmux_harness import BAR, KISTWART, QUIT_LABEL, TerminalTest

HELP = [
    "",
    "How to Use:",
    "",
    "1.Copy this File in your UFO Directory",
    "",
    "2. Start this File with the Savegame Number",
    "",
    "Example:   Kistwart 1",
    "           KISTWART 2",
    "",
    "Remember: Before switching to another Base, use the SAVE-BUTTON!",
    "",
    "Keep on hunting.....",
    "",
    "Problems or ideas? Report them on the kistwart issue tracker.",
]
UNKNOWN = ["", "Unknown Savegame Number!", "",
           "Valid Numbers are:  1   2    3   4    5   6   7   8   9    10"]
PATH_NOT_FOUND = "Path not found in module KISTWART at address 0001:004C"
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


class StartUpTest(TerminalTest):

    def test_line_mode(self):
        """Printed below what the shell showed, nothing cleared, full screen never entered."""
        cases = [  # arguments, environment, lines printed
            ((), {}, HELP),
            (("/?",), {}, HELP),
            (("?",), {}, HELP),
            (("1",), {"TERM": "dumb"}, ["Mouse Driver not found! ;-("]),
            (("11",), {}, UNKNOWN),
            (("3", "4"), {}, UNKNOWN),  # one command tail, "3 4", read as 34
        ]
        self.copy_game()
        for args, env, lines in cases:
            with self.subTest(args=args, env=env):
                t = self.start(KISTWART, args, env=env, before="echo shell prompt")
                self.assertEqual(t.wait_exit(), 0)
                self.assert_restored(t)
                self.assert_lines(t.transcript(), ["shell prompt"] + lines)

    def test_missing_savegame_directory(self):
        self.copy_game()
        before = sorted(os.listdir(self.dir))
        t = self.start(KISTWART, ["2"], before="echo shell prompt")
        s = t.wait_for(lambda s: s.line(4) == "Hit any key to return to system", "the error report")
        self.assert_rows(s, {1: "", 2: PATH_NOT_FOUND, 3: "", 4: "Hit any key to return to system"})
        self.assertEqual(t.modes(), (1, 1), "the report stands on the 80x50 screen")
        self.assert_colours(s, 2, range(1, 81), (7, 1))
        self.assertEqual(t.key_until_exit(), 255)
        self.assert_restored(t)
        self.assert_lines(t.transcript(), ["shell prompt", PATH_NOT_FOUND])
        self.assertEqual(sorted(os.listdir(self.dir)), before)

    def test_read_only_base_file(self):
        prefix = []
        if os.geteuid() == 0:
            if (shutil.which("setpriv") is None
                    or subprocess.run(NOBODY + ["true"], capture_output=True).returncode != 0):
                self.skipTest("running as root and cannot drop privileges with setpriv, so a "
                              "read-only file would still open for writing")
            prefix = NOBODY
        os.chmod(self.dir, 0o755)
        base = self.copy_game()
        os.chmod(base, 0o444)
        with open(base, "rb") as f:
            original = f.read()
        t = self.start(KISTWART, ["1"], env={"COLORTERM": "truecolor"}, prefix=prefix)
        s = t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.assert_rows(s, {1: "  Base Name:Rhein-Main                     1",
                             3: "Stingray Raketenwerfer_____ :  2   <<>> "
                                "UNKNOWN.___________________ :  0   <<>>"})
        t.send("\x1b")
        t.wait_for(lambda s: s.find("Keep on hunting"), "the closing screen")
        t.send("\x1b")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)
        with open(base, "rb") as f:
            self.assertEqual(f.read(), original)


if __name__ == "__main__":
    unittest.main()
