"""Clicks in a real terminal: each acts once, at once, where it was made."""

import time
import unittest

from tmux_harness import BAR, NEXT_BASE, EditorTest, arrow, base_record, sgr_mouse, shown_count


class ClickTest(EditorTest):

    def test_a_click_acts_where_it_was_made_though_the_pointer_moved_on(self):
        t = self.start_editor()
        item = 87  # on the list's last row; below its ">>" lies QUIT/EXIT
        row, col = arrow(item, ">>")
        before = shown_count(t.screen(), item)
        # Press, a move down onto the button and the release, all before the program looks.
        t.send(sgr_mouse(0, row, col) + sgr_mouse(32, BAR, col) + sgr_mouse(0, BAR, col, press=False))
        t.wait_for(lambda s: shown_count(s, item) == before + 1, f"item {item} raised")
        time.sleep(0.3)
        self.assertFalse(t.dead(), "the click acted on the button it was released over")
        self.assertEqual(shown_count(t.screen(), item), before + 1)
        self.assert_file(self.original)

    def test_a_quarter_second_click_on_next_base_steps_one_base(self):
        t = self.start_editor()
        t.press(BAR, NEXT_BASE)
        time.sleep(0.25)
        t.release(BAR, NEXT_BASE)
        name = base_record(self.original, 2)[0]
        self.wait_header(t, name, 2)
        time.sleep(0.3)
        self.assert_header(t.screen(), name, 2)

    def test_quick_clicks_each_act(self):
        t = self.start_editor()
        item = 7
        row, col = arrow(item, ">>")
        before = shown_count(t.screen(), item)
        for _ in range(15):  # 20 a second
            t.press(row, col)
            time.sleep(0.025)
            t.release(row, col)
            time.sleep(0.025)
        s = t.wait_for(lambda s: shown_count(s, item) >= before + 15, "fifteen raises")
        time.sleep(0.2)
        self.assertEqual(shown_count(t.screen(), item), before + 15, s.dump([row]))


if __name__ == "__main__":
    unittest.main()
