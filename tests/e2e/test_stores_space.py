"""The stores space of the sample game's bases in a real terminal: the header's figure, its
change with a count, the warning over capacity, and every base's in the overview."""

import unittest

from tmux_harness import (COLUMNS, HEADER_ROW, LIST, OVERVIEW, STATUS_COLOURS, STATUS_ROW, WARNING,
                          EditorTest, overview_cell)

TANK = 10  # Tank/Cannon: 6.0 a unit; the sample's Rhein-Main holds none


class StoresSpaceTest(EditorTest):

    def wait_figure(self, t, figure):
        """The header's figure, right-aligned to the last column."""
        return t.wait_text(HEADER_ROW, figure, col=COLUMNS - len(figure) + 1)

    def mark_tank(self, t):
        for _ in range(TANK):
            t.key("Down")

    def test_the_figure_follows_the_counts_and_warns_once_over_capacity(self):
        t = self.start_editor()
        # Rhein-Main: 82.2 units in its two General Stores.
        s = self.wait_figure(t, "Stores 82.2/100")
        self.assert_colours(s, HEADER_ROW, range(COLUMNS - 14, COLUMNS + 1), LIST)
        self.mark_tank(t)
        t.send("+")
        s = self.wait_figure(t, "Stores 88.2/100")
        self.assert_colours(s, HEADER_ROW, range(COLUMNS - 14, COLUMNS + 1), LIST)
        # Three tanks typed: over the capacity, in the warning colours, and the status line says so.
        t.send("3\r")
        s = self.wait_figure(t, "Stores 100.2/100")
        self.assert_colours(s, HEADER_ROW, range(COLUMNS - 15, COLUMNS + 1), WARNING)
        self.assertEqual(s.line(STATUS_ROW),
                         " base 1 stores over capacity (100.2/100): no purchases or transfers into it")
        self.assert_colours(s, STATUS_ROW, range(1, COLUMNS + 1), WARNING)
        # Once: the next change that keeps it over leaves the usual line.
        t.send("+")
        s = self.wait_figure(t, "Stores 106.2/100")
        self.assertTrue(s.text(STATUS_ROW).startswith(" GAME_1/BASE.DAT   base 1 of 8   changed, not saved"),
                        s.text(STATUS_ROW))
        self.assert_colours(s, STATUS_ROW, range(1, COLUMNS + 1), STATUS_COLOURS)
        t.send("u")
        t.send("u")
        self.wait_figure(t, "Stores 88.2/100")
        self.leave(t)
        self.assert_file(self.original)

    def test_a_general_stores_under_construction_gives_no_room_yet(self):
        t = self.start_editor()
        t.key("Tab")
        self.wait_figure(t, "Stores 19.3/50")  # Nordkap: one finished, one with 9 days to go
        self.leave(t)

    def test_the_overview_gives_every_bases_stores_space(self):
        t = self.start_editor()
        self.mark_tank(t)
        t.send("9\r")  # Rhein-Main over: 136.2 of 100
        self.wait_figure(t, "Stores 136.2/100")
        t.key("F4")
        s = t.wait_for(lambda s: s.text(OVERVIEW["stores_row"]).startswith(" Stores used/capacity"),
                       "the overview's stores row")
        figures = ("136.2/100", "19.3/50", "37.7/50")
        for place, figure in enumerate(figures):
            _, first, last = overview_cell(0, place, len(figures))
            self.assertEqual(s.text(OVERVIEW["stores_row"], first, last), figure.rjust(last - first) + " ")
            self.assert_colours(s, OVERVIEW["stores_row"], range(last - len(figure), last),
                                WARNING if place == 0 else LIST)
        t.send("\x1b")
        self.wait_figure(t, "Stores 136.2/100")
        self.leave(t)


if __name__ == "__main__":
    unittest.main()
