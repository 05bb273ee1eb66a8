"""The Windows console program under wine in tmux, driven by keys alone (wine's console passes
keys as key records but no mouse): start-up, the stores screen, a pass at the pointer, SAVE,
Escape, the closing screen, Ctrl+C, and what reaches the file.

Run by `make windows-test` after the cross build: KISTWART_EXE names kistwart.exe, WINEPREFIX a
scratch prefix. Skipped where wine or the .exe is missing.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from tmux_harness import (BAR, ITEMS, LAYOUT, QUIT_LABEL, EditorTest, base_record, header,
                          item_line, name_columns, shown_counts)

EXE = os.environ.get("KISTWART_EXE", "")
WINE = shutil.which("wine")
WINE_ENV = {
    "WINEPREFIX": os.environ.get("WINEPREFIX") or os.path.join(os.path.dirname(EXE), "wine"),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}
MARKED = 4  # the marked item's name stands on red; wine's console sends colour 7 as the default
POINTER = (26, 41)  # where the pointer stands before any mouse report


def wineserver(*args):
    subprocess.run(["wineserver", *args], env={**os.environ, **WINE_ENV}, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)


class WineEditorTest(EditorTest):

    @classmethod
    def setUpClass(cls):
        if not WINE or not shutil.which("wineserver"):
            raise unittest.SkipTest("wine is not installed")
        if not os.path.isfile(EXE):
            raise unittest.SkipTest(f"no kistwart.exe at {EXE!r}: make windows builds it")
        # One server for every run, so that each start is quick; the first one makes the prefix.
        wineserver("-p")
        # Its helper processes stay with the server: nothing may wait for their output to end.
        subprocess.run([WINE, "wineboot", "--init"], env={**os.environ, **WINE_ENV},
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=False)

    @classmethod
    def tearDownClass(cls):
        wineserver("-k")

    def setUp(self):
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed")
        self._scratch = tempfile.TemporaryDirectory(prefix="kistwart-wine-")
        self.dir = self._scratch.name
        self._terminals = []

    def start_wine_editor(self):
        self.base = self.copy_game()
        self.original = self.file_bytes()
        t = self.start(WINE, [EXE, "1"], env=WINE_ENV)
        label, column = QUIT_LABEL
        t.wait_text(BAR, label, col=column)
        return t

    def wait_marked(self, t, item):
        """The screen once the item's name is marked (the pointer's cell shows inverted)."""
        row, columns = name_columns(item)
        columns = [c for c in columns if (row, c) != POINTER]
        return t.wait_for(lambda s: all(s.colours(row, c)[1] == MARKED for c in columns),
                          f"item {item} marked")

    def test_whole_path_with_keys(self):
        t = self.start_wine_editor()
        name, counts = base_record(self.original, 1)
        s = self.wait_marked(t, 0)  # the first pass marks item 0
        self.assert_rows(s, {1: header(name, 1)})
        self.assertEqual(shown_counts(s), {i: counts[i] for i in shown_counts(s)})

        # A key bound to nothing is a pass at the pointer: it marks the item there.
        under = [i for i in range(ITEMS) if item_line(i)
                 and item_line(i)[0] == POINTER[0]
                 and item_line(i)[1] <= POINTER[1] < item_line(i)[1] + LAYOUT["line_width"]]
        self.assertEqual(len(under), 1, "no item under the pointer's first cell")
        t.send("x")
        self.wait_marked(t, under[0])

        # Escape: the closing screen, and Escape again ends the program.
        t.key("Escape")
        self.wait_closing(t)
        t.key("Escape")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)
        self.assert_file(self.original)

    def test_ctrl_c_ends_as_an_interrupt_and_writes_nothing(self):
        t = self.start_wine_editor()
        t.key("C-c")
        self.assertEqual(t.wait_exit(), 130)
        self.assert_restored(t)
        self.assert_file(self.original)


if __name__ == "__main__":
    unittest.main()
