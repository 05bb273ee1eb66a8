"""The commands that need no terminal on a scratch copy of the sample game: the binary run as a
script runs it, its files read back."""

import csv
import io
import os
import shutil
import subprocess
import tempfile
import unittest

KISTWART = os.environ.get("KISTWART_BIN", "")
EXAMPLES = os.environ.get("KISTWART_EXAMPLES", "")
RECORD = 292
COUNTS = 96  # where the counts start in a record


def count_offset(base, item):
    return (base - 1) * RECORD + COUNTS + 2 * item


def environment(extra=None):
    env = {k: v for k, v in os.environ.items() if k != "KISTWART"}
    env.update(extra or {})
    return env


@unittest.skipUnless(KISTWART and EXAMPLES, "needs KISTWART_BIN and KISTWART_EXAMPLES")
class CommandTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.game = os.path.join(scratch.name, "ufo")
        shutil.copytree(EXAMPLES, self.game)
        self.data = os.path.join(self.game, "GAME_1", "BASE.DAT")
        self.backup = os.path.join(self.game, "GAME_1", "BASE.BAK")
        with open(self.data, "rb") as f:
            self.original = f.read()

    def kistwart(self, *arguments, stdin="", cwd=None, environment_extra=None, **options):
        return subprocess.run([KISTWART, *arguments], input=stdin.encode("utf-8"), capture_output=True,
                              cwd=cwd or self.game, env=environment(environment_extra), timeout=30, **options)

    def data_bytes(self):
        with open(self.data, "rb") as f:
            return f.read()

    def export_text(self, *options):
        result = self.kistwart(*options, "--export", "1")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        return result.stdout.decode("utf-8")

    def export_rows(self, *options):
        text = self.export_text(*options)
        self.assertNotIn("\r", text)
        return list(csv.reader(io.StringIO(text, newline="")))

    def edited(self, changes):
        """The export with counts changed: {(base, item): count}; and the file they give."""
        rows = self.export_rows()
        expected = bytearray(self.original)
        for row in rows[1:]:
            key = (int(row[0]), int(row[2]))
            if key in changes:
                row[4] = str(changes[key])
                at = count_offset(*key)
                expected[at:at + 2] = changes[key].to_bytes(2, "little")
        sheet = io.StringIO(newline="")
        csv.writer(sheet, lineterminator="\n").writerows(rows)
        return sheet.getvalue(), bytes(expected)

    def game_entries(self):
        return sorted(os.listdir(os.path.dirname(self.data)))
