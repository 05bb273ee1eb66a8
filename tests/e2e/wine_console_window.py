"""kistwart.exe in wine's own console window, a real Win32 console, on a virtual X display: the
mouse and keys go in as a player's do (xdotool), and reach the program as the console's input
records; the screen comes out as screenshots. Clicks on >> and <<, a held button, SAVE Base,
Next Base, a typed count, QUIT/EXIT and the closing screen; what reaches the file, byte by byte;
the stores screen's colours in the console's palette, and no caret over the screen.

Run by `make windows-test` after the cross build: KISTWART_EXE names kistwart.exe, WINEPREFIX a
scratch prefix. Skipped where wine, Xvfb, xdotool, imagemagick's import or the .exe is missing.
"""

import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from tmux_harness import (BAR, BUTTON_COLOURS, CLOSING, CLOSING_COLUMN, CLOSING_ROW, COLUMNS,
                          EXAMPLES, HEADER_COLUMN, HEADER_ROW, ITEMS, LIST, MARK, NEXT_BASE,
                          QUIT, QUIT_LABEL, ROWS, SAVE_BASE, STATUS_COLOURS, arrow, base_record,
                          closing_lines, count_columns, item_line, name_columns, pointed,
                          with_counts)
from wine_editor import EXE, WINE, WINE_ENV, wineserver
from x_display import INTERVAL, WAIT, CellGrid, GlyphTable, VirtualDisplay, missing_tools

# The console's 16 colours as wine's console window shows them (measured in its screenshots):
# the classic Windows console palette, numbered as the VGA's colours are.
CONSOLE_PALETTE = ("000000", "000080", "008000", "008080", "800000", "800080", "808000", "c0c0c0",
                   "808080", "0000ff", "00ff00", "00ffff", "ff0000", "ff00ff", "ffff00", "ffffff")
# Longer than the caret's blink (wine's is half a second), so that a caret would be caught shown.
CARET_LOOKS = 4
CARET_INTERVAL = 0.7


class ConsoleWindow:
    """The editor's console window by cells: clicks at a cell's middle, counts read by glyphs."""

    def __init__(self, window):
        self.window = window
        self.glyphs = GlyphTable()
        self.cell_width = self.cell_height = None

    def grid(self):
        grid = CellGrid(self.window.picture(), ROWS, COLUMNS)
        self.cell_width, self.cell_height = grid.cell_width, grid.cell_height
        return grid

    def _middle(self, row, column):
        return ((column - 1) * self.cell_width + self.cell_width // 2,
                (row - 1) * self.cell_height + self.cell_height // 2)

    def click(self, row, column):
        self.window.click(*self._middle(row, column))

    def press(self, row, column):
        self.window.press(*self._middle(row, column))

    def release(self):
        self.window.release()

    def key(self, *names):
        self.window.key(*names)

    def count(self, grid, item):
        """The count shown for an item; None while its field holds no number in the list's colours."""
        row, first, last = count_columns(item)
        text = self.glyphs.read(grid, row, first, last)
        return int(text) if text and text.strip().isdigit() else None

    def wait_for(self, condition, what, shown=None, timeout=WAIT):
        """The first screenshot where condition(grid) holds; else a failure that says what was
        awaited and, by shown(grid), what the last screenshot showed instead."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                grid = self.grid()
            except ValueError:  # the window is not yet the screen's size
                grid = None
            if grid is not None and condition(grid):
                return grid
            if time.monotonic() > deadline:
                instead = f"; shown: {shown(grid)}" if shown and grid else ""
                raise AssertionError(f"not seen within {timeout} s: {what}{instead}")
            time.sleep(INTERVAL)


def colours(grid, row, column):
    return grid.colours(row, column, CONSOLE_PALETTE)


def shows(grid, row, columns, expected):
    """Every cell of the columns in the colours expected; a blank one in its background."""
    for column in columns:
        foreground, background = colours(grid, row, column)
        if background != expected[1] or foreground not in (None, expected[0]):
            return False
    return True


class ConsoleWindowTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not WINE or not shutil.which("wineserver"):
            raise unittest.SkipTest("wine is not installed")
        if missing_tools():
            raise unittest.SkipTest(f"missing {', '.join(missing_tools())} (Debian: xvfb, xdotool, imagemagick)")
        if not os.path.isfile(EXE):
            raise unittest.SkipTest(f"no kistwart.exe at {EXE!r}: make windows builds it")
        # The display and the wine server go on every way out: a test's end, a failure, an
        # interrupt or a termination (as an interrupt: the cleanup at exit runs then).
        signal.signal(signal.SIGTERM, signal.default_int_handler)
        signal.signal(signal.SIGHUP, signal.default_int_handler)
        cls.display = VirtualDisplay()
        atexit.register(cls.stop)
        cls.addClassCleanup(cls.stop)
        # The server's first processes (wine's desktop among them) take the display: started
        # without one, no window of the server's is shown.
        wineserver("-k")
        wineserver("-p")
        subprocess.run([WINE, "wineboot", "--init"], env={**cls.display.env(), **WINE_ENV},
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=False)

    @classmethod
    def stop(cls):
        if getattr(cls, "display", None) is not None:
            wineserver("-k")
            cls.display.stop()
            cls.display = None

    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="kistwart-window-")
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        shutil.copytree(os.path.join(EXAMPLES, "GAME_1"), os.path.join(self.dir, "GAME_1"))
        self.base = os.path.join(self.dir, "GAME_1", "BASE.DAT")
        self.original = self.file_bytes()
        # In the game's folder, as a player puts it.
        shutil.copy(EXE, os.path.join(self.dir, "kistwart.exe"))

    def file_bytes(self):
        with open(self.base, "rb") as f:
            return f.read()

    def wait_file(self, expected):
        deadline = time.monotonic() + WAIT
        while self.file_bytes() != expected and time.monotonic() < deadline:
            time.sleep(INTERVAL)
        data = self.file_bytes()
        wrong = [i for i in range(max(len(data), len(expected))) if data[i:i + 1] != expected[i:i + 1]]
        self.assertFalse(wrong, f"BASE.DAT differs at bytes {wrong[:12]}")

    def start_editor(self):
        """The editor in its console window, once the stores screen is shown; its glyphs learnt
        from the counts of base 1 as the file holds them."""
        self.program = subprocess.Popen([WINE, "wineconsole", "kistwart.exe", "1"], cwd=self.dir,
                                        env={**self.display.env(), **WINE_ENV},
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_program)
        # wine names the window after the program's path.
        w = ConsoleWindow(self.display.wait_window(r"kistwart\.exe$"))
        label, column = QUIT_LABEL
        grid = w.wait_for(lambda g: shows(g, BAR, range(column, column + len(label)), BUTTON_COLOURS),
                          "the stores screen's buttons")
        w.window.focus()
        _, counts = base_record(self.original, 1)
        for item in range(ITEMS):
            if item_line(item):
                row, first, last = count_columns(item)
                w.glyphs.learn(grid, row, first, f" {counts[item]}".ljust(last - first + 1))
        self.assertTrue(set("0123456789") <= w.glyphs.chars(), "base 1 does not show every digit")
        return w, grid

    def end_program(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()

    def wait_count(self, w, item, count):
        return w.wait_for(lambda g: w.count(g, item) == count, f"item {item} at {count}",
                          lambda g: w.count(g, item))

    def wait_marked(self, w, item):
        row, names = name_columns(item)
        # The pointer stands at the name's start, the mark shows at its end.
        return w.wait_for(lambda g: colours(g, row, names[-1]) == MARK, f"item {item} marked",
                          lambda g: colours(g, row, names[-1]))

    def test_clicks_keys_and_the_file(self):
        _, counts1 = base_record(self.original, 1)
        _, counts2 = base_record(self.original, 2)
        w, grid = self.start_editor()

        # The console's caret stays hidden: the top-left cell shows the header's own colours
        # in every look, each a blink apart.
        header_background = colours(grid, HEADER_ROW, HEADER_COLUMN)[1]
        for look in range(CARET_LOOKS):
            if look:
                time.sleep(CARET_INTERVAL)
            pixels = set(w.grid().pixels(1, 1))
            self.assertEqual(pixels, {CONSOLE_PALETTE[header_background]}, f"a caret in look {look + 1}")
        # The colour roles, as the console's palette shows them.
        row, names = name_columns(1)
        self.assertTrue(shows(grid, row, names, LIST), "a name not in the list's colours")
        self.assertTrue(shows(grid, ROWS, range(1, COLUMNS + 1), STATUS_COLOURS), "the status line's colours")

        # Two clicks on >> of item 0, one on << of an item that has some.
        raised = arrow(0, ">>")
        w.click(*raised)
        self.wait_count(w, 0, counts1[0] + 1)
        w.click(*raised)
        grid = self.wait_count(w, 0, counts1[0] + 2)
        # The pointer inverts its cell; the mark is the pointer's item.
        self.assertEqual(colours(grid, *raised), pointed(LIST))
        self.wait_marked(w, 0)
        lowered = next(i for i in range(1, ITEMS) if counts1[i] > 0 and item_line(i))
        w.click(*arrow(lowered, "<<"))
        self.wait_count(w, lowered, counts1[lowered] - 1)

        # >> held for a second: a step at once, then repeats after 0.4 s, ten a second.
        held = next(i for i in range(lowered + 1, ITEMS) if counts1[i] < 200 and item_line(i))
        w.press(*arrow(held, ">>"))
        time.sleep(1.0)
        w.release()
        # While held, the arrow shows the mark's colours; then the list's again, under the pointer.
        grid = w.wait_for(lambda g: colours(g, *arrow(held, ">>")) == pointed(LIST), "the button let go",
                          lambda g: colours(g, *arrow(held, ">>")))
        steps = w.count(grid, held) - counts1[held]
        self.assertIn(steps, range(5, 10), "not about seven steps")

        w.click(BAR, SAVE_BASE)
        saved = with_counts(self.original, 1, {0: counts1[0] + 2, lowered: counts1[lowered] - 1,
                                               held: counts1[held] + steps})
        self.wait_file(saved)

        # Next Base, then a count typed for the first item: digits, then Enter.
        w.click(BAR, NEXT_BASE)
        shown_items = [i for i in range(ITEMS) if item_line(i)]
        w.wait_for(lambda g: [w.count(g, i) for i in shown_items] == [counts2[i] for i in shown_items],
                   "the counts of base 2", lambda g: [w.count(g, i) for i in shown_items])
        w.key("Home")
        self.wait_marked(w, 0)
        w.key("1", "7", "3")
        w.key("Return")
        self.wait_count(w, 0, 173)
        w.click(BAR, SAVE_BASE)
        saved = with_counts(saved, 2, {0: 173})
        self.wait_file(saved)

        # QUIT/EXIT, the closing screen in its colours, and a click ends it.
        w.click(BAR, QUIT)
        first = closing_lines()[0]
        column = CLOSING_COLUMN + len(first) - len(first.lstrip())
        w.wait_for(lambda g: colours(g, CLOSING_ROW, column) == CLOSING, "the closing screen",
                   lambda g: colours(g, CLOSING_ROW, column))
        # Clicks during the closing screen's pause are dropped: one after it ends the program.
        deadline = time.monotonic() + WAIT
        while self.program.poll() is None and time.monotonic() < deadline:
            w.click(CLOSING_ROW, column)
            try:
                self.program.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                pass
        self.assertEqual(self.program.wait(timeout=WAIT), 0)
        self.wait_file(saved)

    def test_a_double_clicked_start_keeps_the_help_until_a_key(self):
        # Started with no argument in a console of its own, as a double-click starts it: the
        # window would close with the program before the help could be read.
        self.program = subprocess.Popen([WINE, "wineconsole", "kistwart.exe"], cwd=self.dir,
                                        env={**self.display.env(), **WINE_ENV},
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_program)
        window = self.display.wait_window(r"kistwart\.exe$")
        time.sleep(2.0)
        self.assertIsNone(self.program.poll(), "the window closed before the help could be read")
        window.focus()
        window.key("x")
        self.assertEqual(self.program.wait(timeout=WAIT), 0)

    def test_a_font_height_asked_for(self):
        self.program = subprocess.Popen([WINE, "wineconsole", "kistwart.exe", "--font-height", "12", "1"],
                                        cwd=self.dir, env={**self.display.env(), **WINE_ENV},
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_program)
        w = ConsoleWindow(self.display.wait_window(r"kistwart\.exe$"))
        label, column = QUIT_LABEL
        w.wait_for(lambda g: shows(g, BAR, range(column, column + len(label)), BUTTON_COLOURS),
                   "the stores screen's buttons")
        self.assertEqual(w.cell_height, 12)
        # Escape to the closing screen, then keys until its pause is over and one ends it.
        w.window.focus()
        w.key("Escape")
        deadline = time.monotonic() + WAIT
        while self.program.poll() is None and time.monotonic() < deadline:
            w.key("Escape")
            try:
                self.program.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                pass
        self.assertEqual(self.program.wait(timeout=WAIT), 0)

    def test_the_console_is_given_back_after_an_end_and_after_a_crash(self):
        # The unit test that grows the console to 80x50 in a child and ends it, once as after QUIT
        # and once by a crash, needs a console that can grow: this window's.
        tests = os.path.join(os.path.dirname(EXE), "tests", "kistwart_tests.exe")
        if not os.path.isfile(tests):
            self.skipTest(f"no unit tests at {tests!r}")
        result = os.path.join(self.dir, "result.xml")
        self.program = subprocess.Popen(
            [WINE, "wineconsole", tests, "--gtest_filter=WindowsConsole.GivenBackAsItWasAfterAnEndOrACrash",
             "--gtest_output=xml:Z:" + result.replace("/", "\\")],
            cwd=self.dir, env={**self.display.env(), **WINE_ENV}, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_program)
        self.program.wait(timeout=60)
        with open(result, encoding="utf-8") as f:
            report = f.read()
        self.assertIn('status="run"', report)
        self.assertNotIn("<skipped", report, "the console did not grow: nothing was given back")
        self.assertNotIn("<failure", report, report)


if __name__ == "__main__":
    unittest.main()
