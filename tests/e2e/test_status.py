"""The status line on the stores screen's last row, and the line a window too small shows."""

import os
import re
import unittest

from tmux_harness import (BAR, COLUMNS, HEADER_ROW, KISTWART, LAYOUT, QUIT_LABEL, ROWS, SAVE_BASE,
                          STATUS_COLOURS, WARNING, EditorTest, arrow, base_record)

STATUS = LAYOUT["status_row"]


def status(said, hint=True):
    """The status row: what it says on the left, "F1 keys" at its right end where keys work."""
    return (" " + said).ljust(COLUMNS - 8) + "F1 keys " if hint else (" " + said).ljust(COLUMNS)


class StatusLineTest(EditorTest):

    def wait_status(self, t, pattern):
        return t.wait_for(lambda s: re.fullmatch(pattern, s.text(STATUS)), f"status {pattern!r}")

    def test_unchanged_changed_saved(self):
        t = self.start_editor()
        s = self.wait_status(t, re.escape(status("GAME_1/BASE.DAT   base 1 of 8   unchanged")))
        self.assert_colours(s, STATUS, range(1, COLUMNS + 1), STATUS_COLOURS)

        t.click(*arrow(7, ">>"))
        self.wait_status(t, re.escape(status("GAME_1/BASE.DAT   base 1 of 8   changed, not saved")))
        self.assert_file(self.original)

        t.click(BAR, SAVE_BASE)
        s = self.wait_status(t, r" GAME_1/BASE\.DAT   base 1 of 8   saved \d\d:\d\d:\d\d, backup BASE\.BAK +F1 keys ")
        self.assertNotEqual(self.file_bytes(), self.original)
        self.leave(t)

    def test_empty_slot(self):
        os.mkdir(os.path.join(self.dir, "GAME_1"))  # its BASE.DAT is made empty: base 1 is no base
        t = self.start(KISTWART, ["1"])
        s = self.wait_status(t, re.escape(status("GAME_1/BASE.DAT   base 1 of 8   empty slot: Escape leaves",
                                                 hint=False)))
        self.assertEqual([r for r in range(1, ROWS) if s.line(r)], [], "nothing else is drawn")
        t.send("\x1b")
        self.wait_closing(t)
        self.wait_status(t, re.escape(status("Escape or a left click ends", hint=False)))
        t.send("\x1b")
        self.assertEqual(t.wait_exit(), 0)

    def test_a_small_window_says_so_until_it_is_large_enough(self):
        t = self.start_editor()
        name, _ = base_record(self.original, 1)
        for columns, rows in ((70, 40), (80, 30), (40, 20)):
            with self.subTest(size=f"{columns}x{rows}"):
                t.tmux("resize-window", "-x", str(columns), "-y", str(rows))
                line = f"window {columns}x{rows}: make it at least 80x50 (Escape leaves)"[:columns]
                s = t.wait_for(lambda s: s.text(rows, 1, columns).rstrip() == line,
                               f"the small-window line on row {rows}")
                self.assert_colours(s, rows, range(1, columns + 1), WARNING)
                self.assertIn(name.rstrip(), s.line(HEADER_ROW))
        t.tmux("resize-window", "-x", str(COLUMNS), "-y", str(ROWS))
        s = self.wait_status(t, re.escape(status("GAME_1/BASE.DAT   base 1 of 8   unchanged")))
        self.assertNotIn("window", s.text(20) + s.text(30) + s.text(40))
        label, column = QUIT_LABEL
        self.assertEqual(s.text(BAR, column, column + len(label) - 1), label)
        self.leave(t)


if __name__ == "__main__":
    unittest.main()
