"""Escape then a key inside a terminal multiplexer: tmux, within its escape-time, and GNU screen,
which holds an Escape until the next key, pass the two on as ESC and the key in one write."""

import os
import shlex
import shutil
import subprocess
import time
import unittest

from tmux_harness import (BAR, KISTWART, QUIT_LABEL, ROWS, EditorTest, base_record, count_columns,
                          shown_count)


class MultiplexerTest(EditorTest):

    def inside(self, multiplexer):
        """The editor on a scratch copy of the sample game, run by `multiplexer` (its words before
        the editor's command) inside the harness's tmux, once the stores screen shows."""
        self.base = self.copy_game()
        self.original = self.file_bytes()
        # Each multiplexer takes its own row for a status line or message: give the pane one more.
        t = self.start("env", ["-u", "TMUX", *multiplexer], rows=ROWS + 1)
        label, column = QUIT_LABEL
        t.wait_text(BAR, label, col=column)
        return t

    def escape_then_key_acts_twice(self, t, gap):
        """Typing, then Escape and `+` `gap` seconds apart: Escape drops the typing, `+` raises
        the count it showed before; `-` the same way puts it back."""
        count = base_record(self.original, 1)[1][0]
        row, first, last = count_columns(0)
        for digits, key, then in (("12", "+", count + 1), ("7", "-", count)):
            t.send(digits)
            t.wait_for(lambda s: s.text(row, first, last).strip() == digits + "_", "the typing")
            t.key("Escape")
            time.sleep(gap)  # the user's pause between the two keys
            t.send(key)
            t.wait_for(lambda s: shown_count(s, 0) == then, f"Escape, then {key}: {then}")

    def test_tmux_passes_escape_and_a_key_on_within_its_escape_time(self):
        inner = f"{self._testMethodName}-{os.getpid()}"
        self.addCleanup(subprocess.run, ["tmux", "-L", inner, "kill-server"], capture_output=True)
        editor = shlex.join([KISTWART, "1"])
        t = self.inside(["tmux", "-L", inner, "-f", "/dev/null", "new-session", editor, ";",
                         "set", "-g", "status", "off", ";", "set", "-sg", "escape-time", "500"])
        # Within the escape-time tmux sends ESC and the key together; after it, each alone.
        for gap in (0.15, 0.7):
            with self.subTest(gap=gap):
                self.escape_then_key_acts_twice(t, gap)

    def test_gnu_screen_holds_escape_until_the_next_key(self):
        if shutil.which("screen") is None:
            self.skipTest("GNU screen is not installed")
        session = f"kistwart-e2e-{os.getpid()}"
        self.addCleanup(subprocess.run, ["screen", "-S", session, "-X", "quit"], capture_output=True)
        t = self.inside(["screen", "-S", session, "-c", "/dev/null", KISTWART, "1"])
        for gap in (0.15, 0.8):
            with self.subTest(gap=gap):
                self.escape_then_key_acts_twice(t, gap)


if __name__ == "__main__":
    unittest.main()
