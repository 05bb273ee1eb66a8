"""The item names switched with n, and every base at a glance, in a real terminal."""

import os
import random
import signal
import time
import unittest

from tmux_harness import (ASKED, DIM, EDIT, MARK, OVERVIEW, STATUS_ROW, EditorTest, base_record,
                          name_columns, overview_cell, overview_total, shown_count, with_counts)

HEAVY_LASER = 33  # an item whose German and English names differ


class NamesTest(EditorTest):

    def shown_name(self, screen, item):
        row, columns = name_columns(item)
        return screen.text(row, columns[0], columns[-1])

    def test_n_switches_between_german_and_english_names_at_once(self):
        t = self.start_editor()
        self.assertEqual(self.shown_name(t.screen(), HEAVY_LASER), "Schwerer Laser".ljust(27, "_"))
        for name, said in (("Heavy Laser", "English"), ("Schwerer Laser", "German")):
            t.send("n")
            s = t.wait_for(lambda s: self.shown_name(s, HEAVY_LASER) == name.ljust(27, "_"), name)
            self.assertTrue(s.text(STATUS_ROW).startswith(f" item names: {said}   unchanged "),
                            s.text(STATUS_ROW))
        self.leave(t)
        self.assert_file(self.original)


TITLE = " Every base at a glance"
BASES = 3  # the sample game's: Rhein-Main, Nordkap, Pazifik-Atoll


class OverviewTest(EditorTest):

    def wait_overview(self, t):
        return t.wait_for(lambda s: s.text(OVERVIEW["title_row"]).startswith(TITLE), "the overview")

    def cell_text(self, screen, item, place):
        return screen.text(*overview_cell(item, place, BASES))

    def test_every_base_at_a_glance_and_a_jump_from_it(self):
        t = self.start_editor()
        bases = [base_record(self.original, n) for n in (1, 2, 3)]
        changed = (0, 1)  # (place, item): item 1 of the shown base, raised and not saved
        t.key("Down")
        t.send("+")
        t.key("Up")
        t.key("F4")
        s = self.wait_overview(t)
        header = [s.text(OVERVIEW["header_row"], first, last).strip()
                  for _, first, last in (overview_cell(0, p, BASES) for p in range(BASES))]
        self.assertEqual(header, [name.strip() for name, _ in bases])
        for item in range(OVERVIEW["last_row"] - OVERVIEW["first_row"] + 1):
            counts = [c[item] + (1 if (place, item) == changed else 0) for place, (_, c) in enumerate(bases)]
            shown = [self.cell_text(s, item, place) for place in range(BASES)]
            marks = ["*" if (place, item) == changed else " " for place in range(BASES)]
            width = OVERVIEW["columns"][str(BASES)]["width"]
            self.assertEqual(shown, [f"{count:>{width - 1}}{mark}" for count, mark in zip(counts, marks)],
                             f"item {item}")
            self.assertEqual(int(s.text(*overview_total(item, BASES))), sum(counts), f"item {item}'s total")
            row, first, last = overview_cell(item, 0, BASES)
            if sum(counts) == 0:
                self.assert_colours(s, row, range(first, last + 1), DIM)
        row, first, last = overview_cell(1, 0, BASES)
        self.assert_colours(s, row, range(first, last + 1), EDIT)
        # A click on Pazifik-Atoll's count of item 8 marks it; a click on it marked shows that base,
        # but base 1 has a change, so it asks first.
        row, first, last = overview_cell(8, 2, BASES)
        t.click(row, first + 1)
        t.wait_for(lambda s: s.colours(row, last) == MARK and "base 3 " in s.text(OVERVIEW["title_row"]),
                   "the count marked")
        t.click(row, first + 1)
        s = t.wait_for(lambda s: "jump again drops it" in s.text(STATUS_ROW), "the question")
        self.assertTrue(s.text(OVERVIEW["title_row"]).startswith(TITLE), "the overview closed")
        # Again, a slow click: the release comes once base 3 shows, and leaves the mark on the item
        # clicked, so + raises that one.
        t.press(row, first + 1)
        name3, counts3 = bases[2]
        s = self.wait_header(t, name3, 3)
        t.release(row, first + 1)
        item_row, names = name_columns(8)
        t.wait_for(lambda s: s.colours(item_row, names[-1]) == MARK, "item 8 marked")
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 8) == counts3[8] + 1, "item 8 raised")
        # Open again, with o: the mark on the shown base and item; the Linux console's F4 closes it.
        t.send("o")
        s = self.wait_overview(t)
        row, first, last = overview_cell(8, 2, BASES)
        self.assert_colours(s, row, range(first, last + 1), MARK)
        _, counts1 = bases[0]
        self.assertEqual(self.cell_text(s, 1, 0).strip(), str(counts1[1]), "base 1's change was dropped")
        t.send("\x1b[[D")
        s = self.wait_header(t, name3, 3)
        self.assertEqual(s.colours(item_row, names[-1]), MARK, "the mark where the overview found it")
        self.leave(t)
        self.assert_file(self.original)

    def test_five_laser_rifles_moved_to_base_2_and_saved_in_one_write(self):
        t = self.start_editor()
        laser_rifle = 32
        _, counts1 = base_record(self.original, 1)
        _, counts2 = base_record(self.original, 2)
        moved = min(5, counts1[laser_rifle])
        self.assertGreater(moved, 0, "the sample's base 1 holds Laser Rifles")
        t.key("F4")
        self.wait_overview(t)
        t.tmux("send-keys", "-N", str(laser_rifle), "Down")
        t.wait_for(lambda s: s.colours(*overview_cell(laser_rifle, 0, BASES)[::2]) == MARK, "Laser Rifles marked")
        t.send(f"{moved}>")
        row, first, last = overview_cell(laser_rifle, 1, BASES)
        t.wait_for(lambda s: s.text(row, first, last).strip() == f"{counts2[laser_rifle] + moved}*", "the move")
        row, first, last = overview_total(laser_rifle, BASES)
        self.assertEqual(int(t.screen().text(row, first, last)), sum(base_record(self.original, n)[1][laser_rifle]
                                                                      for n in (1, 2, 3)), "the total stays")
        t.key("F2")
        t.wait_for(lambda s: s.text(STATUS_ROW).startswith(" saved bases 1, 2 "), "saved")
        expected = with_counts(with_counts(self.original, 1, {laser_rifle: counts1[laser_rifle] - moved}),
                               2, {laser_rifle: counts2[laser_rifle] + moved})
        self.assert_file(expected)
        t.send("\x1b")
        self.wait_header(t, base_record(self.original, 1)[0], 1)
        self.leave(t)
        self.assert_file(expected)

    def test_a_save_of_a_move_killed_at_any_moment_leaves_both_bases_old_or_both_new(self):
        """kill -9 during F2 in the overview: never one base of a move written without the other.
        KISTWART_KILL_RUNS sets the number of runs."""
        laser_rifle = 32
        runs = int(os.environ.get("KISTWART_KILL_RUNS", "8"))
        chance = random.Random(runs)
        seen = set()
        for run in range(runs):
            t = self.start_editor(self.subdir(f"run-{run}"))
            _, counts1 = base_record(self.original, 1)
            _, counts2 = base_record(self.original, 2)
            new = with_counts(with_counts(self.original, 1, {laser_rifle: counts1[laser_rifle] - 1}),
                              2, {laser_rifle: counts2[laser_rifle] + 1})
            t.key("F4")
            self.wait_overview(t)
            t.tmux("send-keys", "-N", str(laser_rifle), "Down")
            t.send(">")
            row, first, last = overview_cell(laser_rifle, 1, BASES)
            t.wait_for(lambda s: s.text(row, first, last).strip().endswith("*"), "the move")
            pid = t.pid()
            t.key("F2")
            time.sleep(chance.uniform(0, 0.03))  # the moment of the kill, not a wait for a state
            os.kill(pid, signal.SIGKILL)
            t.wait_exit()
            after = self.file_bytes()
            self.assertIn(after, (self.original, new), f"run {run}: one base of the move without the other")
            seen.add(after == new)
            t.kill()
        print(f"\n{runs} saves killed; the file left {'old and new' if len(seen) == 2 else 'one way'}")


if __name__ == "__main__":
    unittest.main()
