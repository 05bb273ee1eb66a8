"""The platform layer in a real terminal, through the probe: glyphs, colours, mouse and keys as
the program reads them, and how it leaves the terminal."""

import os
import signal
import time
import unittest

from tmux_harness import ANSI_OF_VGA, DRIVER_START, PALETTE, PROBE, TerminalTest

# CP437 glyphs of the bytes below 32 and of 127; the rest decode with Python's codec.
LOW = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CONTROLS = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}


def glyph(b):
    if b < 32:
        return LOW[b]
    return "⌂" if b == 127 else bytes([b]).decode("cp437")


GLYPHS = "".join(glyph(b) for b in range(1, 256) if b not in CONTROLS)


def x10(code, row, col):
    """A legacy mouse report: button code, column and row each as one byte 32 more."""
    return "\x1b[M" + chr(32 + code) + chr(32 + col) + chr(32 + row)


class ProbeTest(TerminalTest):

    def start_probe(self, **options):
        t = self.start(PROBE, **options)
        t.wait_text(2, "polls")
        return t

    def log(self, screen):
        """The probe's log lines, from row 10 on."""
        lines = [screen.line(r) for r in range(10, 50)]
        return [l for l in lines if l]

    def wait_log(self, t, line):
        return t.wait_for(lambda s: self.log(s)[-1:] == [line], f"{line!r} last in the log")

    def test_glyphs_and_colours(self):
        # fg, bg of the letters A-P and of " blink" (fg 28: 12, blinking) on row 7.
        cells = [(fg, 7 - fg % 8, False) for fg in range(16)] + [(12, 1, True)] * 6
        ansi = lambda n: f"ansi{ANSI_OF_VGA[n]}"
        # Inside GNU screen (STY set), which drops 24-bit colour, the 16 colours whatever
        # COLORTERM says.
        for env, name in (({"COLORTERM": "truecolor"}, lambda n: PALETTE[n]), ({}, ansi),
                          ({"COLORTERM": "truecolor", "STY": "4242.pts-1.host"}, ansi)):
            with self.subTest(**env):
                t = self.start_probe(env=env)
                s = t.screen()
                self.assert_rows(s, {3: GLYPHS[:80], 4: GLYPHS[80:160], 5: GLYPHS[160:240],
                                     6: GLYPHS[240:], 7: "ABCDEFGHIJKLMNOP blink"})
                for row, col in ((3, 1), (4, 80), (6, 5)):
                    self.assertEqual((s.cell(row, col).fg, s.cell(row, col).bg),
                                     (name(7), name(1)), f"glyph at row {row}, column {col}")
                # A blank shows no foreground: only its background and blink count.
                blank = lambda c: s.cell(7, c).ch == " "
                shown = [(None if blank(c) else s.cell(7, c).fg, s.cell(7, c).bg, s.cell(7, c).blink)
                         for c in range(1, 23)]
                self.assertEqual(shown, [(None if blank(c) else name(f), name(b), k)
                                         for c, (f, b, k) in enumerate(cells, 1)])

    def test_mouse(self):
        t = self.start_probe(env={"COLORTERM": "truecolor"})
        # Before any report the pointer stands where a driver starts, drawn as 7 on 1 inverted.
        row, col = DRIVER_START
        s = t.wait_for(lambda s: self.log(s) == [f"Y={row} X={col} L=0 R=0"], "the first poll")
        self.assert_colours(s, row, [col], (0, 6))

        cases = [  # what goes in, the log lines it must leave
            ("motion", lambda: t.move(30, 20), ["Y=30 X=20 L=0 R=0"]),
            ("motion kept within rows 3-50", lambda: t.move(1, 80), ["Y=3 X=80 L=0 R=0"]),
            ("left click", lambda: t.click(20, 10),
             ["Y=20 X=10 L=-1 R=0", "Y=20 X=10 L=0 R=0"]),
            ("right click", lambda: t.click(21, 12, 2),
             ["Y=21 X=12 L=0 R=-1", "Y=21 X=12 L=0 R=0"]),
            # As a terminal with only the legacy reports sends them; bytes are 32 more.
            ("X10 click", lambda: t.send(x10(0, 23, 14) + x10(3, 23, 14)),
             ["Y=23 X=14 L=-1 R=0", "Y=23 X=14 L=0 R=0"]),
            ("X10 press held", lambda: t.send(x10(0, 24, 15)), ["Y=24 X=15 L=-1 R=0"]),
            # No-button motion coded 31, not 35 (rxvt-unicode): the pointer follows, buttons up.
            ("X10 motion coded 31", lambda: t.send(x10(31, 25, 16)), ["Y=25 X=16 L=0 R=0"]),
            ("SGR motion coded 31", lambda: t.send("\x1b[<31;17;26M"), ["Y=26 X=17 L=0 R=0"]),
        ]
        for name, act, lines in cases:
            with self.subTest(name):
                act()
                t.wait_for(lambda s: self.log(s)[-len(lines):] == lines, f"log lines {lines}")

        # The pointer follows the reports: drawn at the last cell, gone from the first.
        s = t.screen()
        self.assert_colours(s, 26, [17], (0, 6))
        self.assert_colours(s, 21, [12], (7, 1))
        self.assert_colours(s, DRIVER_START[0], [DRIVER_START[1]], (7, 1))

        # A short click is down for exactly one poll: the log never shows it down at two polls.
        t.click(22, 14)
        seen = set()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            s = t.screen()
            log = self.log(s)
            if log[-1] == "Y=22 X=14 L=-1 R=0":
                seen.add(s.line(2))
            if log[-1] == "Y=22 X=14 L=0 R=0":
                break
            time.sleep(0.01)
        self.assertEqual(log[-2:], ["Y=22 X=14 L=-1 R=0", "Y=22 X=14 L=0 R=0"])
        self.assertLessEqual(len(seen), 1, f"the click read as down at {sorted(seen)}")

        # A held button reads as down at every poll until it is released.
        t.press(24, 16)
        s = self.wait_log(t, "Y=24 X=16 L=-1 R=0")
        first = int(s.line(2).split()[1])
        time.sleep(1.0)
        s = t.screen()
        self.assertEqual(self.log(s)[-1], "Y=24 X=16 L=-1 R=0")
        self.assertGreaterEqual(int(s.line(2).split()[1]) - first, 4, "polls while held")
        t.release(24, 16)
        self.wait_log(t, "Y=24 X=16 L=0 R=0")

    def test_keys(self):
        t = self.start_probe()
        for typed, line in (("a", "key 97"), ("\x1b[A", "key 0 72"), ("ä", "key 132")):
            with self.subTest(typed=typed):
                t.send(typed)
                self.wait_log(t, line)
        # ESC and a key in one write is Escape, then that key (no Alt keys): Escape ends the probe.
        t.send("\x1bx")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)

    def test_escape_right_before_a_mouse_report(self):
        # Escape hit while the mouse moves: the report comes right behind the ESC, in one read.
        t = self.start_probe()
        t.send("\x1b\x1b[<35;20;30M")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)

    def test_ends(self):
        # A kill that gives the program no chance to clean up leaves full screen and mouse
        # reporting on: so the restored modes below are the program's doing.
        t = self.start_probe()
        self.assertEqual(t.modes(), (1, 1))
        os.kill(t.pid(), signal.SIGKILL)
        t.wait_exit()
        self.assertEqual(t.exit_status(), (None, signal.SIGKILL))
        self.assertEqual(t.modes(), (1, 1))

        with self.subTest("error report"):
            t = self.start_probe()
            t.send("e")
            t.wait_for(lambda s: s.find("Hit any key to return to system"), "the error report")
            self.assertEqual(t.key_until_exit(), 255)
            self.assert_restored(t)
            self.assertRegex(t.transcript()[-1], r"^Illegal function call in module KISTWART "
                                                 r"at address [0-9A-F]{4}:[0-9A-F]{4}$")

        with self.subTest("SIGTERM"):
            t = self.start_probe()
            os.kill(t.pid(), signal.SIGTERM)
            self.assertEqual(t.wait_exit(), 143)
            self.assert_restored(t)


if __name__ == "__main__":
    unittest.main()
