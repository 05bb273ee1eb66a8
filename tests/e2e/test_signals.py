"""Signals and job control on the editor: every end restores the terminal, a save past the
file-size limit fails with the system's words and the editor goes on, and Ctrl+Z never freezes
the program."""

import os
import shlex
import signal
import sys
import time
import unittest

from tmux_harness import (BAR, KISTWART, QUIT_LABEL, SAVE_BASE, STATUS_ROW, EditorTest, arrow,
                          shown_count)

SESSION_LEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session_leader.py")


class SignalTest(EditorTest):

    def raise_count(self, t, item=0):
        """A click on an item's ">>", waited for: shows that the program reads its input."""
        before = shown_count(t.screen(), item)
        t.click(*arrow(item, ">>"))
        t.wait_for(lambda s: shown_count(s, item) == min(before + 1, 255),
                   f"item {item} raised to {before + 1}")

    def test_ending_signals_restore_the_terminal(self):
        # Their default action ends the program: it still gives the terminal back first.
        for number in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM):
            with self.subTest(signal=number.name):
                t = self.start_editor(directory=self.subdir(number.name))
                os.kill(t.pid(), number)
                t.wait_exit()
                self.assertEqual(t.exit_status(), (None, number))
                self.assert_restored(t)
                self.assert_file(self.original)

    def test_ending_signals_of_the_terminal_end_with_128_and_their_number(self):
        # SIGHUP as when the terminal's window is closed; SIGTERM as kill sends it.
        for number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal=number.name):
                t = self.start_editor(directory=self.subdir(number.name))
                self.raise_count(t)
                os.kill(t.pid(), number)
                self.assertEqual(t.wait_exit(), 128 + number)
                self.assert_restored(t)
                self.assert_file(self.original)

    def test_a_closed_standard_error_takes_no_file_of_the_program(self):
        # Started as some launchers start programs: no file or pipe of the editor lands on
        # descriptor 2, so the save goes into BASE.DAT alone and a signal still ends it.
        t = self.start_editor(prefix=["sh", "-c", 'exec "$0" "$@" 2>&-'])
        self.raise_count(t)
        t.key("C-s")
        t.wait_for(lambda s: "   saved " in s.text(STATUS_ROW), "saved")
        saved = self.file_bytes()
        self.assertNotEqual(saved, self.original)
        os.kill(t.pid(), signal.SIGTERM)
        self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
        self.assert_restored(t)
        self.assert_file(saved)

    def test_save_past_the_file_size_limit_fails_and_the_editor_goes_on(self):
        # The limit lets 100 bytes of base 1 through; the rest of the save is refused, and the
        # 100 put back. The backup, a whole file, is refused first: SAVE again saves without one.
        t = self.start_editor(prefix=["prlimit", "--fsize=100"])
        t.click(BAR, SAVE_BASE)
        t.wait_text(STATUS_ROW, " cannot write BASE.BAK: File too large: SAVE again to save without one")
        t.click(BAR, SAVE_BASE)
        t.wait_text(STATUS_ROW, " cannot write BASE.DAT: File too large   unchanged")
        self.raise_count(t)  # still editing
        self.leave(t)
        self.assert_file(self.original)

    def test_ctrl_z_as_session_leader_comes_back(self):
        # The editor leads its own session, as under `ssh -t host kistwart 1`: no shell can resume
        # it, so the system discards its stop and it must carry on at once. (Not tmux's own pane
        # program: tmux continues that one when it stops.)
        t = self.start_editor(prefix=[sys.executable, SESSION_LEADER])
        t.key("C-z")
        time.sleep(0.3)  # input that comes while it gives the terminal back is discarded
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.raise_count(t)
        self.assertEqual(t.modes(), (1, 1))
        self.leave(t)

    def in_shell(self, directory=None):
        """An interactive shell with job control in the pane; the editor is started from it."""
        self.base = self.copy_game(directory)
        self.original = self.file_bytes()
        t = self.start("bash", ["--norc", "--noprofile", "-i"], directory=directory,
                       env={"PS1": "$ "})
        t.wait_for(lambda s: s.line(1) == "$", "the prompt")
        t.send(shlex.join([KISTWART, "1"]) + "\r")
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        return t

    def shell_status(self, t):
        """The status of the shell's last job, once the editor has given the screen back: 148
        for a stop by SIGTSTP, 130 for an end by SIGINT."""
        t.wait_for(lambda s: s.line(BAR) == "" and s.find("$"), "the prompt")
        t.send("echo status=$?\r")
        s = t.wait_for(lambda s: s.find("status="), "the status")
        return int(s.line(s.find("status=")[-1]).split("=")[1])

    def test_ctrl_z_stops_and_fg_resumes(self):
        t = self.in_shell()
        t.key("C-z")
        t.wait_for(lambda s: s.find("Stopped"), "the shell's note of the stop")
        self.assertEqual(t.modes(), (0, 0))
        t.send("fg\r")
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.assertEqual(t.modes(), (1, 1))
        self.raise_count(t)
        t.key("C-c")
        self.assertEqual(self.shell_status(t), 130)
        self.assertEqual(t.modes(), (0, 0))

    def test_ctrl_backslash_ends_with_131_and_gives_the_terminal_back(self):
        t = self.in_shell()
        t.key("C-\\")
        self.assertEqual(self.shell_status(t), 131)
        self.assertEqual(t.modes(), (0, 0))
        # The shell's line modes are back: its keys echo and wait for Enter.
        t.send("stty -a | tr ' ;' '\\n\\n' | grep -c -x -e icanon -e echo\r")
        s = t.wait_for(lambda s: s.find("$ stty -a") and s.line(s.find("$ stty -a")[-1] + 1), "stty's answer")
        self.assertEqual(s.line(s.find("$ stty -a")[-1] + 1), "2")
        self.assert_file(self.original)

    def test_ctrl_c_with_ctrl_z_ends(self):
        # Both signals arrive together: the end wins over the stop, whichever came first.
        for keys in ("\x03\x1a", "\x1a\x03"):
            with self.subTest(keys=keys.encode().hex()):
                t = self.in_shell(self.subdir(keys.encode().hex()))
                t.send(keys)
                self.assertEqual(self.shell_status(t), 130)
                self.assertEqual(t.modes(), (0, 0))


if __name__ == "__main__":
    unittest.main()
