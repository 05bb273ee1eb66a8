"""The item names switched with n, and every base at a glance, in a real terminal."""

import unittest

from tmux_harness import STATUS_ROW, EditorTest, name_columns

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


if __name__ == "__main__":
    unittest.main()
