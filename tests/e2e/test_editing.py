"""Editing the sample game with the mouse: counts, paging, bases, saving, and what reaches the
file."""

import os
import signal
import time
import unittest

from tmux_harness import (ASKED, BAR, FIRST_LIST_ROW, LAST_LIST_ROW, LAYOUT, LIST, MARK,
                          NEXT_BASE, PAGE_DOWN, PAGE_DOWN_START, PAGE_UP, POINTER_START, PREV_BASE,
                          SAVE_BASE, STATUS_ROW, EditorTest, arrow, base_record, item_line,
                          item_text, name_columns, pointed, shown_count, shown_counts, with_counts)

LIST_ROWS = range(FIRST_LIST_ROW, LAST_LIST_ROW + 1)


class EditingTest(EditorTest):

    def edit(self, t, item, which, start=0, second=False):
        """A quick click on an arrow (its first or second column); returns the screen once the
        pass has drawn it."""
        row, col = arrow(item, which, start)
        before = shown_count(t.screen(), item, start)
        target = max(0, min(255, before + (1 if which == ">>" else -1)))
        t.click(row, col + second)
        name_row, names = name_columns(item, start)
        # The marked name shows that the pass ran, also where the count cannot change.
        return t.wait_for(lambda s: shown_count(s, item, start) == target
                          and s.colours(name_row, names[0]) == MARK,
                          f"item {item} at {target}, marked")

    def drop_changes(self, t, button):
        """A click on a step's button with the base changed: it asks, and a second click steps."""
        t.click(BAR, button)
        t.wait_for(lambda s: ASKED in s.text(STATUS_ROW), "the question")
        t.click(BAR, button)

    def assert_counts(self, screen, expected, start=0):
        shown = shown_counts(screen, start)
        wrong = {i: (expected[i], shown[i]) for i in shown if shown[i] != expected[i]}
        self.assertFalse(wrong, f"counts (expected, shown) differ:\n{screen.dump(LIST_ROWS)}")

    def test_counts_and_pages(self):
        t = self.start_editor()
        name, counts = base_record(self.original, 1)
        s = t.screen()
        self.assert_header(s, name, 1)
        self.assert_counts(s, counts)
        # The first pass marks item 0, and the pointer stands on the mark: one highlight.
        row, names = name_columns(0)
        self.assertEqual(s.colours(*POINTER_START), pointed(MARK))
        self.assertEqual(POINTER_START, (row, names[0]))
        self.assert_colours(s, row, names[1:], MARK)

        for item, which, second, count in [(7, ">>", False, 7), (8, "<<", True, 119),
                                           (3, "<<", False, 0),  # stays at 0
                                           (52, ">>", True, 10), (54, "<<", False, 11),
                                           (45, ">>", False, 1)]:
            with self.subTest(item=item, arrow=which, second=second):
                s = self.edit(t, item, which, second=second)
                counts[item] = count
                row, names = name_columns(item)
                col = item_line(item)[1]
                pointer = arrow(item, which)[1] + second
                self.assert_colours(s, row, names, MARK)
                self.assert_colours(s, row, [c for c in range(names[-1] + 1, col + LAYOUT["line_width"])
                                             if c != pointer],
                                    LIST)  # the arrows are plain again after the second pass
                self.assertEqual(s.colours(row, pointer), pointed(LIST))
                self.assert_colours(s, *name_columns(item + 1), LIST)
        # Every quick click has changed its count by one and no more.
        self.assert_counts(t.screen(), counts)

        # Held on ">>" for a second: one step at the press, then one a poll from 0.4 s on.
        row, col = arrow(3, ">>")
        t.press(row, col)
        time.sleep(1.05)
        t.release(row, col)
        self.edit(t, 7, ">>")  # once this has been drawn, the hold is over
        counts[7] += 1
        held = shown_count(t.screen(), 3)
        self.assertTrue(7 <= held <= 9, f"a one-second hold gave {held} steps")
        counts[3] = held

        # Page Down: the list from item 8, each line as it was; items 88-95 come into view.
        shown = t.screen()
        t.click(BAR, PAGE_DOWN)
        down = PAGE_DOWN_START
        s = t.wait_for(lambda s: item_text(s, down, down) == item_text(shown, down), "Page Down")
        moved = {i: (item_text(shown, i), item_text(s, i, down)) for i in range(len(counts))
                 if item_line(i) and item_line(i, down)}
        self.assertFalse({i: l for i, l in moved.items() if l[0] != l[1]},
                         f"lines (before, after) differ:\n{s.dump(LIST_ROWS)}")
        self.assert_counts(s, counts, start=down)
        t.click(BAR, PAGE_UP)
        s = t.wait_for(lambda s: item_text(s, 0) == item_text(shown, 0), "Page Up")
        self.assert_rows(s, {r: shown.line(r) for r in LIST_ROWS})

        # Nothing was saved.
        self.leave(t)
        self.assert_file(self.original)

    def test_the_mark_follows_a_resting_pointer(self):
        """A motion over the list marks the item under the pointer at once, though nothing else
        wakes the editor; `+` then raises that item, the one that shows marked."""
        t = self.start_editor()
        _, counts = base_record(self.original, 1)
        row, names = name_columns(20)
        t.move(row, names[3])
        t.wait_for(lambda s: s.colours(row, names[-1]) == MARK, "item 20 marked")
        t.send("+")
        s = t.wait_for(lambda s: shown_count(s, 20) == counts[20] + 1, "item 20 raised")
        self.assertEqual(shown_count(s, 0), counts[0], "item 0 changed")

    def test_bases(self):
        t = self.start_editor()
        bases = {n: base_record(self.original, n) for n in (1, 2, 3)}

        def wait_base(n, counts=None):
            name, stored = bases[n]
            s = self.wait_header(t, name, n)
            self.assert_counts(s, counts or stored)
            return s

        for button, n in [(NEXT_BASE, 2), (NEXT_BASE, 3), (PREV_BASE, 2), (PREV_BASE, 1),
                          (NEXT_BASE, 2), (NEXT_BASE, 3)]:
            t.click(BAR, button)
            wait_base(n)

        # In front of the empty slot 4, Next Base stays on base 3 and reads it again: the
        # change goes, once the second click has dropped it (the first asks).
        self.edit(t, 2, ">>")
        self.drop_changes(t, NEXT_BASE)
        t.wait_for(lambda s: shown_count(s, 2) == bases[3][1][2], "base 3 read again")
        wait_base(3)

        # A change, then Next Base and Prev Base: the base comes back as stored.
        t.click(BAR, PREV_BASE)
        wait_base(2)
        self.edit(t, 0, ">>")
        self.drop_changes(t, PREV_BASE)
        wait_base(1)
        t.click(BAR, NEXT_BASE)
        wait_base(2)

        self.leave(t)
        self.assert_file(self.original)

    def test_save(self):
        t = self.start_editor()
        t.click(BAR, NEXT_BASE)
        self.wait_header(t, base_record(self.original, 2)[0], 2)
        self.edit(t, 0, ">>")     # 1 -> 2
        self.edit(t, 60, "<<")    # 12 -> 11, right column
        shown = t.screen()
        t.click(BAR, PAGE_DOWN)
        down = PAGE_DOWN_START
        t.wait_for(lambda s: item_text(s, down, down) == item_text(shown, down), "Page Down")
        self.edit(t, 90, ">>", start=down)  # 0 -> 1, drawn only on the second page
        saved = with_counts(self.original, 2, {0: 2, 60: 11, 90: 1})
        t.click(BAR, SAVE_BASE)
        # The next click must wait: a poll reads the pointer where the last report put it.
        self.wait_file(saved)
        self.edit(t, 8, ">>", start=down)   # 40 -> 41, not saved
        self.leave(t)
        self.assert_file(saved)

    def test_signals(self):
        for end, code in [(lambda t: os.kill(t.pid(), signal.SIGTERM), 143),
                          (lambda t: t.key("C-c"), 130)]:
            with self.subTest(exit_code=code):
                t = self.start_editor(directory=self.subdir(str(code)))
                self.edit(t, 0, ">>")
                end(t)
                self.assertEqual(t.wait_exit(), code)
                self.assert_restored(t)
                self.assert_file(self.original)


if __name__ == "__main__":
    unittest.main()
