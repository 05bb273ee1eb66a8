"""The commands that need no terminal, run on scratch copies of the sample game: --list, --export
and --import with a round trip byte by byte, a dry run, a refused line, -C and KISTWART; and the
editor's options after the savegame number, in tmux."""

import csv
import io
import os
import subprocess
import unittest

from command_harness import KISTWART, CommandTest, count_offset, environment
from tmux_harness import BAR, QUIT_LABEL, EditorTest, base_record, item_line, shown_count


class CommandLine(CommandTest):

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_help_and_version_on_a_full_disk_fail(self):
        for arguments, what in ((("--help",), "the help text"), (("--version",), "the version")):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                done = subprocess.run([KISTWART, *arguments], stdout=full, stderr=subprocess.PIPE,
                                      cwd=self.game, env=environment(), timeout=30)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), f"kistwart: cannot write {what}: {os.strerror(28)}\n")

    def test_list_shows_the_bases_of_each_savegame(self):
        os.mkdir(os.path.join(self.game, "GAME_4"))
        result = self.kistwart("--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode("utf-8"),
                         "GAME_1\t1\t40\tRhein-Main\t82.2/100\nGAME_1\t2\t19\tNordkap\t19.3/50\n"
                         "GAME_1\t3\t25\tPazifik-Atoll\t37.7/50\nGAME_4\n")
        self.assertEqual(os.listdir(os.path.join(self.game, "GAME_4")), [])

    def test_an_unchanged_round_trip_writes_nothing(self):
        exported = self.kistwart("--export", "1", "stores.csv")
        self.assertEqual((exported.returncode, exported.stdout, exported.stderr), (0, b"", b""))
        imported = self.kistwart("--import", "1", "stores.csv")
        self.assertEqual((imported.returncode, imported.stdout, imported.stderr),
                         (0, b"no count differs: nothing written\n", b""))
        self.assertEqual(self.data_bytes(), self.original)
        self.assertFalse(os.path.exists(self.backup))

    def test_a_spreadsheets_edit_gives_exactly_the_counts_typed(self):
        rows = self.export_rows("--names", "en")
        self.assertEqual(rows[0], ["base", "base_name", "item", "item_name", "count"])
        self.assertEqual(len(rows), 1 + 3 * 96)
        typed = {(1, 32): 20, (2, 0): 0, (3, 95): 255}
        for row in rows[1:]:
            key = (int(row[0]), int(row[2]))
            if key in typed:
                row[4] = str(typed[key])
        # As a spreadsheet saves it: a byte-order mark, every field quoted, CRLF line ends.
        sheet = io.StringIO(newline="")
        csv.writer(sheet, quoting=csv.QUOTE_ALL, lineterminator="\r\n").writerows(rows)
        sheet_path = os.path.join(self.game, "sheet.csv")
        with open(sheet_path, "w", encoding="utf-8-sig", newline="") as f:
            f.write(sheet.getvalue())

        result = self.kistwart("--import", "1", "sheet.csv", "--names", "en")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode("utf-8"),
                         "base 1 Rhein-Main: Laser Rifle 8 -> 20\n"
                         "base 2 Nordkap: Stingray Launcher 1 -> 0\n"
                         "base 3 Pazifik-Atoll: HWP Fusion Bomb 0 -> 255\n"
                         "backup BASE.BAK\n")
        # 255 of 0.6 take Pazifik-Atoll's one General Stores over: said, and written all the same.
        self.assertEqual(result.stderr.decode("utf-8"),
                         "kistwart: base 3 Pazifik-Atoll: stores over capacity (190.7/50): "
                         "no purchases or transfers into it\n")
        self.assertEqual(self.export_rows("--names", "en"), rows)
        expected = bytearray(self.original)
        for (base, item), count in typed.items():
            expected[count_offset(base, item):count_offset(base, item) + 2] = count.to_bytes(2, "little")
        self.assertEqual(self.data_bytes(), bytes(expected))
        with open(self.backup, "rb") as f:
            self.assertEqual(f.read(), self.original)

    def test_a_german_spreadsheets_csv_gives_the_counts_typed(self):
        # Saved as a German-locale spreadsheet saves it: semicolons, its code page, decimal
        # commas, CRLF, and the empty columns it keeps.
        rows = self.export_rows("--csv-separator", ";")
        self.assertEqual(rows[0], ["base;base_name;item;item_name;count"])
        lines = [row[0].split(";") for row in rows]
        lines[0] += ["", ""]
        typed = {(1, 42): "7,00", (2, 67): "3"}  # E-Leuchtkörper, Toter Ätherer
        for line in lines[1:]:
            key = (int(line[0]), int(line[2]))
            if key in typed:
                line[4] = typed[key]
        text = "".join(";".join(line) + "\r\n" for line in lines)
        with open(os.path.join(self.game, "sheet.csv"), "wb") as f:
            f.write(text.encode("cp1252"))

        result = self.kistwart("--import", "1", "sheet.csv")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout.decode("utf-8"),
                         "sheet.csv: read as Windows-1252 (it is not UTF-8)\n"
                         "base 1 Rhein-Main: E-Leuchtkörper 20 -> 7\n"
                         "base 2 Nordkap: Toter Ätherer 0 -> 3\n"
                         "backup BASE.BAK\n")
        self.assertEqual(self.export_rows()[1 + 42], ["1", "Rhein-Main", "42", "E-Leuchtkörper", "7"])

    def test_names_that_are_no_file_say_what_names_there_are(self):
        names = self.kistwart("--names", "fr", "--list")
        self.assertEqual(names.returncode, 2)
        self.assertTrue(names.stderr.decode().endswith(
            " (--names takes de or en for the built-in names, or a names file)\n"), names.stderr)

    def test_a_dry_run_shows_the_changes_and_writes_nothing(self):
        csv_text = self.kistwart("--export", "1").stdout.decode("utf-8")
        edited = csv_text.replace("\n1,Rhein-Main,32,Lasergewehr,8\n", "\n1,Rhein-Main,32,Lasergewehr,9\n")
        result = self.kistwart("--import", "1", "-", "--dry-run", stdin=edited)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, b"base 1 Rhein-Main: Lasergewehr 8 -> 9\nnothing written (dry run)\n", b""))
        self.assertEqual(self.data_bytes(), self.original)
        self.assertFalse(os.path.exists(self.backup))

    def test_a_wrong_line_is_refused_with_the_file_untouched(self):
        csv_text = self.kistwart("--export", "1").stdout.decode("utf-8")
        rows = [line.split(",") for line in csv_text.splitlines()]
        # The name and count columns moved down a line by hand, the item numbers left where they were.
        rows[15][3:], rows[14][3:] = rows[14][3:], ["Pistole", "77"]
        lines = [",".join(row) + "\n" for row in rows]
        result = self.kistwart("--import", "1", "-", stdin="".join(lines))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertTrue(result.stderr.decode().startswith("kistwart: line 15: item 13 is "), result.stderr)
        self.assertTrue(result.stderr.decode().endswith("kistwart: nothing written to GAME_1/BASE.DAT\n"))
        self.assertEqual(self.data_bytes(), self.original)
        self.assertFalse(os.path.exists(self.backup))

    def test_dash_c_runs_in_the_directory_given(self):
        elsewhere = os.path.dirname(self.game)
        result = self.kistwart("-C", "ufo", "--export", "1", "out.csv", cwd=elsewhere)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.game, "out.csv")))
        listed = self.kistwart("-C", self.game, "--list", cwd="/")
        self.assertEqual(listed.stdout.decode().splitlines()[0], "GAME_1\t1\t40\tRhein-Main\t82.2/100")
        for directory in ("missing", "ufo/out.csv"):
            with self.subTest(directory=directory):
                refused = self.kistwart("-C", directory, "--list", cwd=elsewhere)
                self.assertEqual((refused.returncode, refused.stdout), (2, b""))
                self.assertTrue(refused.stderr.decode().startswith("kistwart: -C " + directory + ": "))

    def test_options_stand_anywhere_up_to_dash_dash(self):
        after = self.kistwart("--export", "1", "--names", "en", "--no-backup", "out.csv")
        self.assertEqual((after.returncode, after.stderr), (0, b""))
        with open(os.path.join(self.game, "out.csv"), "rb") as f:
            self.assertIn(b"\n1,Rhein-Main,33,Heavy Laser,0\n", f.read())
        # A second -C is found from the first, as make and git find it.
        listed = self.kistwart("-C", os.path.dirname(self.game), "--list", "-C", "ufo", cwd="/")
        self.assertEqual(listed.stdout.decode().splitlines()[0], "GAME_1\t1\t40\tRhein-Main\t82.2/100")
        # After "--" an option is an argument: the editor's savegame number, which needs a terminal.
        argument = self.kistwart("--", "--list")
        self.assertEqual((argument.returncode, argument.stdout), (1, b"Mouse Driver not found! ;-(\n"))

    def test_kistwart_holds_options_before_the_command_lines(self):
        english = self.kistwart("--export", "1", environment_extra={"KISTWART": "--names en"})
        self.assertIn(b"\n1,Rhein-Main,33,Heavy Laser,0\n", english.stdout)
        german = self.kistwart("--names", "de", "--export", "1", environment_extra={"KISTWART": "--names en"})
        self.assertIn(b"\n1,Rhein-Main,33,Schwerer Laser,0\n", german.stdout)
        unknown = self.kistwart("--list", environment_extra={"KISTWART": "--foo"})
        self.assertEqual((unknown.returncode, unknown.stdout, unknown.stderr),
                         (2, b"", b"kistwart: KISTWART: unknown option --foo\n"))

    def test_a_list_without_savegames_says_so(self):
        empty = os.path.join(os.path.dirname(self.game), "empty")
        os.mkdir(empty)
        listed = self.kistwart("--list", cwd=empty)
        self.assertEqual((listed.returncode, listed.stdout, listed.stderr),
                         (1, b"", b"kistwart: no GAME_1 ... GAME_10 folder here\n"))

    def test_a_csv_exported_with_a_names_file_imports_with_it(self):
        with open(os.path.join(self.game, "names.txt"), "w", encoding="utf-8") as f:
            f.writelines(f"Eigener Name {item}\n" for item in range(96))
        text = self.export_text("--names", "names.txt")
        edited = text.replace("\n1,Rhein-Main,32,Eigener Name 32,8\n", "\n1,Rhein-Main,32,Eigener Name 32,9\n")
        self.assertNotEqual(edited, text)
        result = self.kistwart("--names", "names.txt", "--import", "1", "-", stdin=edited)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout, b"base 1 Rhein-Main: Eigener Name 32 8 -> 9\nbackup BASE.BAK\n")

    def test_help_and_version_come_before_a_command(self):
        version = self.kistwart("--list", "--version")
        self.assertEqual((version.returncode, version.stdout.startswith(b"kistwart ")), (0, True))
        extra = self.kistwart("--list", "3")
        self.assertEqual((extra.returncode, extra.stderr), (2, b"kistwart: --list takes no other argument: 3\n"))


class EditorOptions(EditorTest):

    def test_options_after_the_savegame_number_act(self):
        self.base = self.copy_game()
        self.original = self.file_bytes()
        t = self.start(KISTWART, ["1", "--names", "en", "--no-ask"], env={"COLORTERM": "truecolor"})
        label, column = QUIT_LABEL
        t.wait_text(BAR, label, col=column)
        row, first = item_line(0)
        t.wait_text(row, "Stingray Launcher__", col=first)
        t.send("+")
        t.wait_for(lambda s: shown_count(s, 0) == base_record(self.original, 1)[1][0] + 1, "item 0 raised")
        t.key("Tab")  # with --no-ask the step drops the change at once
        self.wait_header(t, base_record(self.original, 2)[0], 2)
        self.assert_file(self.original)


if __name__ == "__main__":
    unittest.main()
