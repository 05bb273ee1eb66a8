"""SAVE Base against the files on disk in a real terminal: the backup of the file as it was at
start, and a save after another program put a new file at the path."""

import os
import re
import subprocess
import unittest

from tmux_harness import STATUS_ROW, EditorTest, base_record, shown_count, with_counts


class SavingTest(EditorTest):

    def raise_and_save(self, t, item, count):
        """`+` on the marked item (0, where the pointer starts), then Ctrl+S; waits for "saved"."""
        t.send("+")
        t.wait_for(lambda s: shown_count(s, item) == count, f"item {item} at {count}")
        t.key("C-s")
        return t.wait_for(lambda s: re.search(r"   saved \d\d:\d\d:\d\d", s.text(STATUS_ROW)), "saved")

    def backup_bytes(self):
        with open(os.path.join(os.path.dirname(self.base), "BASE.BAK"), "rb") as f:
            return f.read()

    def test_the_backup_holds_the_file_as_it_was_at_start(self):
        t = self.start_editor()
        _, counts = base_record(self.original, 1)
        s = self.raise_and_save(t, 0, counts[0] + 1)
        self.assertRegex(s.text(STATUS_ROW), r"^ GAME_1/BASE\.DAT   base 1 of 8   saved \d\d:\d\d:\d\d, "
                                             r"backup BASE\.BAK +F1 keys $")
        self.assertEqual(self.backup_bytes(), self.original)
        # The second save writes no backup: the one there keeps the file as it was at start.
        s = self.raise_and_save(t, 0, counts[0] + 2)
        self.assertNotIn("backup", s.text(STATUS_ROW))
        self.wait_file(with_counts(self.original, 1, {0: counts[0] + 2}))
        self.assertEqual(self.backup_bytes(), self.original)
        self.leave(t)

    def test_a_save_after_cp_and_mv_lands_in_the_new_file(self):
        t = self.start_editor()
        _, counts1 = base_record(self.original, 1)
        _, counts2 = base_record(self.original, 2)
        kept = os.path.join(self.dir, "opened.dat")
        os.link(self.base, kept)  # the file the editor opened, to look at once it is replaced
        new = self.base + ".new"
        subprocess.run(["cp", self.base, new], check=True)
        replaced = with_counts(self.original, 2, {5: counts2[5] + 9})
        with open(new, "r+b") as f:
            f.write(replaced)
        subprocess.run(["mv", new, self.base], check=True)

        # Base 1 there is as it was read: saved into the new file without a question.
        self.raise_and_save(t, 0, counts1[0] + 1)
        self.wait_file(with_counts(replaced, 1, {0: counts1[0] + 1}))
        with open(kept, "rb") as f:
            self.assertEqual(f.read(), self.original, "the file opened at start was written")
        self.leave(t)


if __name__ == "__main__":
    unittest.main()
