"""kill -9 at a random moment of an import that changes three bases: the file is always either
all old or all new, never a mix, and what a killed run leaves is gone after the next one.
KISTWART_KILL_RUNS sets the number of runs (a few dozen here; bench/ runs 200)."""

import os
import random
import statistics
import subprocess
import time
import unittest

from command_harness import KISTWART, CommandTest, environment

RUNS = int(os.environ.get("KISTWART_KILL_RUNS", "30"))


class KillLoop(CommandTest):

    def import_process(self, csv_name):
        return subprocess.Popen([KISTWART, "--import", "1", csv_name], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, cwd=self.game, env=environment())

    def test_a_killed_import_leaves_the_old_file_or_the_new_one(self):
        new_csv, new = self.edited({(1, 0): 200, (2, 40): 200, (3, 95): 200})
        for name, text in (("new.csv", new_csv), ("old.csv", self.export_text())):
            with open(os.path.join(self.game, name), "w", encoding="utf-8") as f:
                f.write(text)
        files = {self.original: "old", new: "new"}

        # How long a whole import takes here, so that the kills fall anywhere inside one.
        durations = []
        for name in ("new.csv", "old.csv") * 3:
            started = time.monotonic()
            self.assertEqual(self.import_process(name).wait(timeout=30), 0)
            durations.append(time.monotonic() - started)
        longest = statistics.median(durations) * 1.5

        chance = random.Random(RUNS)
        seen = {"old": 0, "new": 0}
        for run in range(RUNS):
            now = self.data_bytes()
            process = self.import_process("new.csv" if files[now] == "old" else "old.csv")
            time.sleep(chance.uniform(0, longest))  # the moment of the kill, not a wait for a state
            process.kill()
            process.wait(timeout=30)
            after = self.data_bytes()
            self.assertIn(after, files, f"run {run}: a mix of old and new records")
            seen[files[after]] += 1
        # The next run removes what the killed ones left: temporaries, whose processes are gone.
        self.assertEqual(self.import_process("old.csv").wait(timeout=30), 0)
        self.assertEqual(self.data_bytes(), self.original)
        self.assertEqual(self.game_entries(), ["BASE.BAK", "BASE.DAT"])
        print(f"\n{RUNS} runs killed: {seen['old']} left the old file, {seen['new']} the new one")


if __name__ == "__main__":
    unittest.main()
