"""The Windows console program under wine in tmux, driven by keys alone (wine's console passes
keys as key records but no mouse): start-up, the stores screen, edits, SAVE, Escape, the closing
screen, Ctrl+C, and what reaches the file.

Run by `make windows-test` after the cross build: KISTWART_EXE names kistwart.exe, WINEPREFIX a
scratch prefix. Skipped where wine or the .exe is missing.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from tmux_harness import (ASKED, BAR, BUTTON_COLOURS, COLUMNS, HEADER_ROW, MARK, POINTER_START,
                          QUIT_LABEL, ROWS, STATUS_COLOURS, EditorTest, base_record, count_columns,
                          header, name_columns, pointed, shown_count, shown_counts, with_counts)

EXE = os.environ.get("KISTWART_EXE", "")
WINE = shutil.which("wine")
WINE_ENV = {
    "WINEPREFIX": os.environ.get("WINEPREFIX") or os.path.join(os.path.dirname(EXE), "wine"),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}
MARKED = MARK[1]  # the marked item's name stands on red; wine's console sends colour 7 as the default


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
        # wine's console settles its terminal for a moment after the first drawing; a key typed in
        # that moment was seen lost once in a CI run (never the program's: it reads every record).
        time.sleep(0.5)
        return t

    def leave_changed(self, t):
        """Escape on a changed base: it asks first; Escape again, then the closing screen."""
        t.key("Escape")
        t.wait_for(lambda s: ASKED in s.text(ROWS), "the question")
        t.key("Escape")
        self.wait_closing(t)
        t.key("Escape")
        self.assertEqual(t.wait_exit(), 0)
        self.assert_restored(t)

    def wait_marked(self, t, item):
        row, names = name_columns(item)
        # The pointer stands at the name's start: its last column shows the mark.
        return t.wait_for(lambda s: s.colours(row, names[-1])[1] == MARKED, f"item {item} marked")

    def test_whole_path_with_keys(self):
        t = self.start_wine_editor()
        name1, counts1 = base_record(self.original, 1)
        name2, counts2 = base_record(self.original, 2)
        s = self.wait_marked(t, 0)  # the first pass marks item 0
        # The sample's first base: its stores space right-aligned to the last column.
        self.assert_rows(s, {HEADER_ROW: header(name1, 1).ljust(COLUMNS - 15) + "Stores 82.2/100"})
        self.assertEqual(shown_counts(s), {i: counts1[i] for i in shown_counts(s)})
        # The console's colours are the VGA ones: the buttons' and the status line's, and the
        # pointer, before any mouse report, stands on the mark and inverts its cell (7 on 4 shows
        # as 0 on 3).
        label, column = QUIT_LABEL
        self.assert_colours(s, BAR, range(column, column + len(label)), BUTTON_COLOURS)
        self.assert_colours(s, ROWS, range(1, COLUMNS + 1), STATUS_COLOURS)
        self.assertEqual(s.colours(*POINTER_START), pointed(MARK))

        t.key("Tab")
        self.wait_header(t, name2, 2)
        t.key("Down")
        t.key("Down")
        self.wait_marked(t, 2)
        t.send("++")
        t.wait_for(lambda s: shown_count(s, 2) == counts2[2] + 2, "item 2 raised twice")
        t.key("Right")
        self.wait_marked(t, 46)
        t.send("173")
        row, first, last = count_columns(46)
        t.wait_for(lambda s: s.text(row, first, last) == " 173_", "the typed digits in place")
        t.key("Enter")
        # Until Enter is taken, the field still shows the typing.
        t.wait_for(lambda s: s.text(row, first, last).strip() == "173", "item 46 set")
        t.key("F2")
        saved = with_counts(self.original, 2, {2: counts2[2] + 2, 46: 173})
        self.wait_file(saved)

        # Back to base 1: a change saved with Ctrl+S, then one left unsaved.
        t.key("C-PageUp")
        self.wait_header(t, name1, 1)
        self.wait_marked(t, 46)
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 46) == counts1[46] + 1, "item 46 raised")
        t.key("C-s")
        saved = with_counts(saved, 1, {46: counts1[46] + 1})
        self.wait_file(saved)
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 46) == counts1[46] + 2, "item 46 raised again")
        self.leave_changed(t)
        self.assert_file(saved)

    def test_a_missing_savegame_is_reported_in_the_systems_words(self):
        t = self.start(WINE, [EXE, "9"], env=WINE_ENV)
        t.wait_text(2, "Path not found in module KISTWART at address 0001:004C")
        self.assertEqual(t.key_until_exit(), 255)
        lines = t.transcript()
        plain = [l for l in lines if l.startswith("kistwart: cannot open GAME_9 in ")]
        self.assertTrue(plain, "no plain line about GAME_9:\n" + "\n".join(lines))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "GAME_9")))

    def test_a_folder_and_a_file_named_outside_ascii(self):
        # A player's savegames in a folder named outside ASCII: the names reach the program from
        # the command line and go back to the console as they are.
        folder = os.path.join(self.dir, "spiele \u00e4")
        os.mkdir(folder)
        self.base = self.copy_game(folder)
        original = self.file_bytes()
        name1, counts1 = base_record(original, 1)
        env = {**WINE_ENV, "LANG": "C.UTF-8"}

        def run(*args):
            t = self.start(WINE, [EXE, "-C", "spiele \u00e4", *args], env=env)
            code = t.wait_exit()
            return code, t.transcript()

        code, lines = run("--list")
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines[0].split()[:2], ["GAME_1", "1"], lines)
        self.assertIn(name1.strip(), lines[0])
        csv = os.path.join(folder, "Bestand \u00df.csv")
        code, lines = run("--export", "1", "Bestand \u00df.csv")
        self.assertEqual((code, lines), (0, []))
        with open(csv, encoding="utf-8") as f:
            text = f.read()
        item = next(i for i in range(len(counts1)) if f"\n1,{name1.strip()},{i}," in text and counts1[i] < 200)
        line = next(l for l in text.split("\n") if l.startswith(f"1,{name1.strip()},{item},"))
        with open(csv, "w", encoding="utf-8") as f:
            f.write(text.replace(line, line.rsplit(",", 1)[0] + f",{counts1[item] + 7}"))
        code, lines = run("--import", "1", "Bestand \u00df.csv")
        self.assertEqual(code, 0, lines)
        self.assertTrue(lines and lines[0].endswith(f"{counts1[item]} -> {counts1[item] + 7}"), lines)
        self.assert_file(with_counts(original, 1, {item: counts1[item] + 7}))

        # The editor's error report, then the plain line with the folder's name.
        t = self.start(WINE, [EXE, "-C", "spiele \u00e4", "9"], env=env)
        t.wait_text(2, "Path not found in module KISTWART")
        self.assertEqual(t.key_until_exit(), 255)
        # The line is longer than the terminal is wide: its pieces are joined as they were cut.
        shown = "".join(t.transcript())
        self.assertRegex(shown, r"kistwart: cannot open GAME_9 in Z:\\.*\\spiele \u00e4: Path not found", shown)
        code, lines = run("--list", "-C", "fehlt \u00df")
        self.assertEqual(code, 2)
        # The system's words, not the C runtime's ("No such file or directory").
        # Found from the -C before it, as a second -C is.
        self.assertRegex(lines[-1], r"^kistwart: -C spiele \u00e4/fehlt \u00df: (File|Path) not found$")

    def test_a_read_only_file_opens_for_reading_and_refuses_a_save(self):
        self.base = self.copy_game()
        self.original = self.file_bytes()
        if os.geteuid() != 0:
            os.chmod(self.base, 0o444)
            self.refuses_a_save()
            return
        # wine's read-only attribute is the file's mode, which bars no root: an immutable file
        # bars everyone.
        if subprocess.run(["chattr", "+i", self.base], capture_output=True).returncode != 0:
            self.skipTest("running as root where chattr +i is refused: nothing would bar a writer")
        try:
            self.refuses_a_save()
        finally:
            subprocess.run(["chattr", "-i", self.base], capture_output=True, check=False)

    def refuses_a_save(self):
        _, counts1 = base_record(self.original, 1)
        t = self.start(WINE, [EXE, "1"], env=WINE_ENV)
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        self.wait_marked(t, 0)
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 0) == counts1[0] + 1, "item 0 raised")
        t.key("F2")
        # The status line says why in the system's words, and the editor goes on.
        t.wait_for(lambda s: "cannot write BASE.DAT: Access denied" in s.text(ROWS), "the failed save")
        self.leave_changed(t)  # the base is still changed
        self.assert_file(self.original)

    def test_ctrl_c_ends_as_an_interrupt_and_writes_nothing(self):
        t = self.start_wine_editor()
        t.key("C-c")
        self.assertEqual(t.wait_exit(), 130)
        self.assert_restored(t)
        self.assert_file(self.original)


if __name__ == "__main__":
    unittest.main()
