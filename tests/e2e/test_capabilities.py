"""The same glyphs in every cell whether the terminal's entry offers background-colour erase, REP
and the line-drawing set (xterm-256color, all of which tmux carries out) or none (screen): the
repeated runs, the erases, the help overlay's box and the cursor moves land in a real terminal. Colours are the unit tests' to compare: capture-pane
ends a line at its last written cell, so the background of cells left to an erase does not
show in it (tmux itself draws them right)."""

import unittest

from tmux_harness import LAYOUT, ROWS, EditorTest, arrow, item_text

STATUS = LAYOUT["status_row"]


class CapabilitiesTest(EditorTest):

    def screens(self, term, env):
        """The first screen, the help overlay over it, the screen after a click on item 7's ">>",
        the closing screen."""
        t = self.start_editor(directory=self.subdir(term + "".join(env)), env={**env, "TERM": term})
        first = t.wait_for(lambda s: "unchanged" in s.text(STATUS), "the status line")
        t.key("F1")
        helped = t.wait_for(lambda s: s.find("Any key or click closes this help."), "the help overlay")
        t.send("+")
        t.wait_for(lambda s: not s.find("Keys and clicks"), "the help closed")
        before = item_text(first, 7)
        t.click(*arrow(7, ">>"))
        clicked = t.wait_for(lambda s: item_text(s, 7) != before
                             and "changed, not saved" in s.text(STATUS), "the count raised")
        t.send("\x1b")  # asks first: the base has changed
        t.wait_for(lambda s: "again to drop it" in s.text(STATUS), "the question")
        t.send("\x1b")
        closing = self.wait_closing(t)
        self.assertEqual(t.key_until_exit("\x1b"), 0)
        return {"first": first, "help": helped, "clicked": clicked, "closing": closing}

    def test_the_glyphs_do_not_depend_on_the_capabilities(self):
        for env in ({"COLORTERM": "truecolor"}, {}):
            with self.subTest(colours="24-bit" if env else "16"):
                with_both = self.screens("xterm-256color", env)
                with_neither = self.screens("screen", env)
                for name, screen in with_both.items():
                    rows = {r: with_neither[name].text(r) for r in range(1, ROWS + 1)}
                    with self.subTest(screen=name):
                        self.assert_rows(screen, rows)


if __name__ == "__main__":
    unittest.main()
