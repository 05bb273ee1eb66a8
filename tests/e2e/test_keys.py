"""The stores screen driven by keys alone in a real terminal, and the help overlay."""

import time
import unittest

from tmux_harness import (ASKED, BAR, COLUMNS, EDIT, MARK, PAGE_DOWN_START, QUIT, SAVE_BASE,
                          STATUS_ROW, EditorTest, base_record, count_columns, item_line,
                          name_columns, shown_count, with_counts)


class KeysTest(EditorTest):

    def wait_marked(self, t, item, start=0):
        row, names = name_columns(item, start)
        # The pointer stands at the name's start: its last column shows the mark.
        return t.wait_for(lambda s: s.colours(row, names[-1]) == MARK, f"item {item} marked")

    def test_edit_page_step_save_and_quit_with_keys_alone(self):
        t = self.start_editor()
        name2, counts2 = base_record(self.original, 2)
        t.key("Tab")
        self.wait_header(t, name2, 2)
        t.key("Down")
        t.key("Down")
        self.wait_marked(t, 2)
        t.send("++")
        t.wait_for(lambda s: shown_count(s, 2) == counts2[2] + 2, "item 2 raised twice")
        t.key("Right")
        self.wait_marked(t, 46)
        t.send("1")
        t.send("2")
        t.key("BSpace")
        t.send("7")
        t.send("3")
        row, first, last = count_columns(46)
        t.wait_for(lambda s: s.text(row, first, last) == " 173_", "the typed digits in place")
        t.key("Enter")
        t.wait_for(lambda s: shown_count(s, 46) == 173, "item 46 set")
        t.key("NPage")
        down = PAGE_DOWN_START
        self.wait_marked(t, 46 + down, down)  # the pointer's place on the other page
        t.key("End")
        self.wait_marked(t, 95, down)
        t.key("KP+")
        t.wait_for(lambda s: shown_count(s, 95, down) == counts2[95] + 1, "item 95 raised")
        t.key("C-s")  # reaches the program: the terminal's flow control is off
        saved = with_counts(self.original, 2, {2: counts2[2] + 2, 46: 173, 95: counts2[95] + 1})
        self.wait_file(saved)
        t.key("BTab")  # back to base 1, and on: nothing more is written
        self.wait_header(t, base_record(self.original, 1)[0], 1)
        t.send("+")
        t.key("C-PageDown")  # the base was changed: it asks first
        t.wait_for(lambda s: ASKED in s.text(STATUS_ROW), "the question")
        t.key("C-PageDown")
        self.wait_header(t, name2, 2)
        t.send("q")
        self.wait_closing(t)
        t.key("Escape")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)
        self.assert_file(saved)

    def test_a_typed_value_is_what_f2_saves(self):
        t = self.start_editor()
        t.send("12")
        row, first, last = count_columns(0)
        t.wait_for(lambda s: s.text(row, first, last) == " 12_ ", "the typed digits in place")
        t.key("F2")
        saved = with_counts(self.original, 1, {0: 12})
        self.wait_file(saved)
        self.leave(t)
        self.assert_file(saved)

    def test_a_value_set_by_another_key_shows_set_and_a_pasted_one_is_read_whole(self):
        t = self.start_editor()
        row, first, last = count_columns(0)
        # 5, then q: the value is set (q asks, the base changed), and the field shows it set.
        t.send("5")
        t.wait_for(lambda s: s.text(row, first, last) == " 5_  ", "the typed digit")
        t.send("q")
        s = t.wait_for(lambda s: ASKED in s.text(STATUS_ROW), "the question")
        self.assertEqual(s.text(row, first, last), " 5   ")
        self.assertNotEqual(s.colours(row, first + 1), EDIT, "not in the typing colours")
        # A paste of 22 digits in one read: every one is read.
        t.send("0000000000000000000007\r")
        t.wait_for(lambda s: shown_count(s, 0) == 7, "the pasted value set")
        t.key("F2")
        self.wait_file(with_counts(self.original, 1, {0: 7}))
        self.leave(t)

    def test_the_status_line_keeps_to_its_row_after_a_save_an_undo_and_a_redo(self):
        t = self.start_editor()
        t.send("20\r")  # within the base's stores space: no warning takes the line
        t.key("F2")
        s = t.wait_for(lambda s: "backup BASE.BAK" in s.text(STATUS_ROW), "saved with the backup")
        self.assertTrue(s.text(STATUS_ROW).rstrip().endswith("F1 keys"), s.text(STATUS_ROW))
        t.send("u")
        t.wait_for(lambda s: "undone:" in s.text(STATUS_ROW), "undone")
        t.key("C-r")
        s = t.wait_for(lambda s: "redone:" in s.text(STATUS_ROW), "redone")
        line = s.text(STATUS_ROW).rstrip()
        self.assertRegex(line, r"^ redone: .* -> 20   saved \d\d:\d\d:\d\d( +F1 keys)?$")
        self.leave(t)

    def test_tab_drops_changes_only_when_pressed_again(self):
        t = self.start_editor()
        name1, counts1 = base_record(self.original, 1)
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 0) == counts1[0] + 1, "item 0 raised")
        # A held Tab: its repeats never answer the question its first arrival asked.
        for _ in range(5):
            t.key("Tab")
            time.sleep(0.03)
        time.sleep(0.3)
        s = t.wait_for(lambda s: ASKED in s.text(STATUS_ROW), "the question")
        self.assertEqual(s.text(STATUS_ROW).rstrip(),
                         " base 1 changed: SAVE Base first, or Next Base again to drop it"
                         .ljust(COLUMNS - 8) + "F1 keys")
        self.assertEqual(shown_count(s, 0), counts1[0] + 1, "the first Tab dropped the change")
        self.assert_header(s, name1, 1)
        t.key("Tab")
        self.wait_header(t, base_record(self.original, 2)[0], 2)
        t.key("BTab")  # base 1 as the file has it: the change is gone
        s = self.wait_header(t, name1, 1)
        self.assertEqual(shown_count(s, 0), counts1[0])
        self.leave(t)
        self.assert_file(self.original)

    def test_u_brings_a_count_back(self):
        t = self.start_editor()
        _, counts1 = base_record(self.original, 1)
        t.send("++")
        t.wait_for(lambda s: shown_count(s, 0) == counts1[0] + 2, "item 0 raised twice")
        t.send("u")
        s = t.wait_for(lambda s: shown_count(s, 0) == counts1[0] + 1, "one raise undone")
        self.assertIn(f" {counts1[0] + 2} -> {counts1[0] + 1}   changed, not saved", s.text(STATUS_ROW))
        self.assertTrue(s.text(STATUS_ROW).startswith(" undone: "), s.text(STATUS_ROW))
        t.send("u")
        s = t.wait_for(lambda s: shown_count(s, 0) == counts1[0], "both undone")
        self.assertIn("   unchanged", s.text(STATUS_ROW))
        self.leave(t)  # nothing to ask: the base is as the file has it
        self.assert_file(self.original)

    def test_the_linux_consoles_function_keys_with_the_pointer_on_a_button(self):
        """The Linux console sends F1 as ESC [ [ A and F2 as ESC [ [ B: they open the help and
        save, and no byte of them acts at the pointer, which rests on QUIT/EXIT and then on SAVE
        Base after a change."""
        t = self.start_editor(env={"COLORTERM": "truecolor", "TERM": "linux"})
        _, counts1 = base_record(self.original, 1)
        t.move(BAR, QUIT)
        t.send("\x1b[[A")
        t.wait_for(lambda s: s.find("Keys and clicks"), "the help overlay")
        t.send("\x1b[[A")  # closes it, as any key does
        t.wait_for(lambda s: not s.find("Keys and clicks"), "the help closed")
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 0) == counts1[0] + 1, "the marked item raised")
        t.move(BAR, SAVE_BASE)
        t.send("\x1b[[C")  # F3: the changes, not SAVE Base under the pointer
        t.wait_for(lambda s: s.find(f"{counts1[0]} -> {counts1[0] + 1}"), "the changes overlay")
        self.assert_file(self.original)
        t.send("\x1b[[C")
        t.send("\x1b[[B")  # F2 saves
        self.wait_file(with_counts(self.original, 1, {0: counts1[0] + 1}))

    def test_the_help_overlay_shows_and_any_key_or_click_closes_it(self):
        t = self.start_editor()
        stores = t.screen()
        for show, close in [(lambda: t.key("F1"), lambda: t.send("+")),
                            (lambda: t.send("?"), lambda: t.click(*item_line(0)))]:
            show()
            s = t.wait_for(lambda s: s.find("Keys and clicks"), "the help overlay")
            self.assertTrue(s.find("Ctrl+S, F2") and s.find("Any key or click closes this help."),
                            s.dump())
            close()
            s = t.wait_for(lambda s: not s.find("Keys and clicks"), "the help closed")
            self.assert_rows(s, {r: stores.line(r) for r in range(1, len(s.rows))})
        self.assert_file(self.original)


if __name__ == "__main__":
    unittest.main()
