"""SAVE Base against the files on disk in a real terminal: the backup of the file as it was at
start, a save after another program put a new file at the path, deleted it or wrote into it
during a held SAVE, and a save that fails and leaves the editor running."""

import os
import re
import subprocess
import threading
import time
import unittest

from test_startup import privilege_drop
from tmux_harness import (BAR, COUNTS_AT, KISTWART, QUIT_LABEL, SAVE_BASE, STATUS_ROW, EditorTest, base_record,
                          shown_count, with_counts)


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

    def test_a_deleted_file_is_written_anew_with_every_base(self):
        for options in ([], ["--no-backup"]):
            with self.subTest(options=options):
                directory = self.subdir("run" + "".join(options))
                t = self.start_editor(directory=directory, env={"KISTWART": " ".join(options)})
                _, counts = base_record(self.original, 1)
                t.send("\t")  # base 2, as found: its slot must not become the only record
                t.wait_text(STATUS_ROW, " GAME_1/BASE.DAT   base 2 of 8")
                os.remove(self.base)
                t.key("C-s")
                t.wait_text(STATUS_ROW, " GAME_1/BASE.DAT was deleted: SAVE again to write it anew")
                t.key("C-s")
                t.wait_for(lambda s: re.search(r"   saved \d\d:\d\d:\d\d", s.text(STATUS_ROW)), "saved")
                self.assert_file(self.original)
                t.key("BTab")  # Prev Base: base 1 from the new file, not an empty slot
                t.wait_text(STATUS_ROW, " GAME_1/BASE.DAT   base 1 of 8   unchanged")
                self.assertEqual(shown_count(t.screen(), 0), counts[0])
                self.leave(t)

    def test_a_failed_save_costs_only_the_save(self):
        prefix = privilege_drop(self)
        os.chmod(self.dir, 0o755)
        self.base = self.copy_game()
        self.original = self.file_bytes()
        os.chmod(self.base, 0o444)
        os.chmod(os.path.dirname(self.base), 0o777)  # the backup can be made: the save itself fails
        t = self.start(KISTWART, ["1"], env={"COLORTERM": "truecolor"}, prefix=prefix)
        t.wait_text(BAR, QUIT_LABEL[0], col=QUIT_LABEL[1])
        _, counts = base_record(self.original, 1)
        t.send("+")
        t.key("C-s")
        t.wait_text(STATUS_ROW, " cannot write BASE.DAT: Permission denied   changed, not saved")
        t.send("+")  # the editor goes on, the edits kept
        t.wait_for(lambda s: shown_count(s, 0) == counts[0] + 2, "the count raised again")
        self.leave(t)
        self.assert_file(self.original)

    def test_a_held_save_beside_another_writer_never_puts_old_bytes_back(self):
        """Another program writes base 1's first count, again and again, while SAVE is held:
        the file holds its count or the user's, never the one read at start."""
        for no_ask in (False, True):
            with self.subTest(no_ask=no_ask):
                t = self.start_editor(directory=self.subdir(f"no-ask-{no_ask}"),
                                      env={"KISTWART": "--no-ask" if no_ask else ""})
                _, counts = base_record(self.original, 1)
                users, others = counts[0] + 1, counts[0] + 50
                t.send("+")
                t.wait_for(lambda s: shown_count(s, 0) == users, "the count raised")
                seen = []  # the count as the writer finds it before each of its writes
                done = threading.Event()

                def write_meanwhile():
                    with open(self.base, "r+b", buffering=0) as f:
                        while not done.is_set():
                            f.seek(COUNTS_AT)
                            seen.append(int.from_bytes(f.read(2), "little"))
                            f.seek(COUNTS_AT)
                            f.write(others.to_bytes(2, "little"))
                            time.sleep(0.0005)  # often, but leaving the processor to the others

                writer = threading.Thread(target=write_meanwhile)
                t.press(BAR, SAVE_BASE)
                writer.start()
                time.sleep(1.5)  # the writer's span: many repeats of the held SAVE
                done.set()
                writer.join()
                self.assertNotIn(counts[0], seen[1:], "the count read at start was put back")
                if no_ask:
                    # The held SAVE writes again at its next repeat, now that nobody else writes.
                    self.wait_file(with_counts(self.original, 1, {0: users}))
                    t.release(BAR, SAVE_BASE)
                else:
                    t.wait_text(STATUS_ROW, " GAME_1/BASE.DAT changed by another program: SAVE again to write "
                                            "base 1 over it")
                    t.release(BAR, SAVE_BASE)
                    self.assert_file(with_counts(self.original, 1, {0: others}))
                    t.click(BAR, SAVE_BASE)  # a new press: again
                    self.wait_file(with_counts(self.original, 1, {0: users}))
                self.leave(t)
    def test_an_import_refuses_while_the_editor_has_the_savegame_open(self):
        t = self.start_editor()
        exported = subprocess.run([KISTWART, "--export", "1"], cwd=self.dir, capture_output=True, check=True)
        rows = exported.stdout.decode("utf-8").splitlines()
        base, name, item, item_name, _ = rows[1].split(",")
        changed = "\n".join([rows[0], ",".join([base, name, item, item_name, "77"])]) + "\n"
        imported = subprocess.run([KISTWART, "--import", "1", "-"], cwd=self.dir, input=changed.encode("utf-8"),
                                  capture_output=True)
        self.assertEqual((imported.returncode, imported.stderr.decode("utf-8")),
                         (1, "kistwart: GAME_1/BASE.DAT is open in another kistwart: nothing written\n"))
        self.assert_file(self.original)
        self.leave(t)
        # Once the editor is gone, the same import writes.
        imported = subprocess.run([KISTWART, "--import", "1", "-"], cwd=self.dir, input=changed.encode("utf-8"),
                                  capture_output=True)
        self.assertEqual(imported.returncode, 0, imported.stderr)
        self.assert_file(with_counts(self.original, 1, {int(item): 77}))


if __name__ == "__main__":
    unittest.main()
