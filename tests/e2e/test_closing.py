"""The closing screen: its text over the stores screen, and what ends its wait."""

import time
import unittest

from tmux_harness import (BAR, CLOSING, CLOSING_COLUMN, CLOSING_ROW, LAST_LIST_ROW, LIST, QUIT, ROWS,
                          STATUS_ROW, COLUMNS, EditorTest, closing_lines, pointed)

TOP, LEFT = CLOSING_ROW, CLOSING_COLUMN
PAUSE = 1.4  # seconds before the closing screen takes input


class ClosingTest(EditorTest):

    def test_closing_text_over_the_stores_screen(self):
        lines = closing_lines()
        for how in ("QUIT/EXIT", "Escape"):
            with self.subTest(leave_by=how):
                t = self.start_editor(directory=self.subdir(how.replace("/", "")))
                rest = (LAST_LIST_ROW + 1, COLUMNS)  # off the list and the text: nothing marked
                t.move(*rest)
                stores = t.wait_for(lambda s: s.looks(*rest, pointed(LIST)), "the pointer moved")
                if how == "Escape":
                    t.send("\x1b")
                else:
                    t.click(BAR, QUIT)
                s = self.wait_closing(t)
                pointers = {rest, (BAR, QUIT)}  # before and after the click

                self.assert_rows(s, {TOP + i: l for i, l in enumerate(lines)},
                                 first=LEFT, last=LEFT + len(lines[0]) - 1)
                for i, line in enumerate(lines):
                    self.assert_colours(s, TOP + i, range(LEFT, LEFT + len(line)), CLOSING)
                # Around the text the stores screen stays, cell for cell.
                inside = {(TOP + i, c) for i, l in enumerate(lines)
                          for c in range(LEFT, LEFT + len(l))}
                # The status line says how to leave instead.
                changed = [(r, c) for r in range(1, ROWS + 1) for c in range(1, COLUMNS + 1)
                           if (r, c) not in inside | pointers and r != STATUS_ROW
                           and s.cell(r, c) != stores.cell(r, c)]
                self.assertFalse(changed, f"cells changed around the text:\n{s.dump()}")

                t.send("\x1b")
                self.assertEqual(t.wait_exit(), 0)
                self.assert_restored(t)
                self.assertEqual(t.transcript(), [])

    def test_only_escape_or_a_left_click_end_the_wait(self):
        # Without the alternate screen, the program's last picture stays in the pane.
        t = self.start_editor(alternate_screen=False)
        t.click(BAR, QUIT)
        self.wait_closing(t)
        time.sleep(PAUSE + 0.3)  # past the pause, so that the wait reads what follows
        t.click(30, 60, button=2)
        t.send("x")
        t.send("\x1b[A")
        t.wait_for(lambda s: s.looks(30, 60, pointed(LIST)), "the pointer at the right click")
        time.sleep(0.5)  # time for the wait to read all three
        self.assertFalse(t.dead(), "the closing screen ended without Escape or a left click")
        self.wait_closing(t)

        t.click(40, 20)
        self.assertEqual(t.wait_exit(), 0)
        # The display given back blank in the terminal's own colours, the pointer cell too, as a
        # terminal without an alternate screen shows it. The rows went up one for tmux's "Pane is
        # dead" line.
        s = t.screen()
        kept = [(r, c) for r in range(1, ROWS) for c in range(1, COLUMNS + 1)
                if s.cell(r, c).ch != " " or s.cell(r, c).fg != "default" or s.cell(r, c).bg != "default"]
        self.assertFalse(kept, f"not blanked:\n{s.dump()}")
        self.assertEqual(t.modes()[1], 0, "mouse reporting left on")


if __name__ == "__main__":
    unittest.main()
