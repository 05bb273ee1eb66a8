"""Every write of the commands lands whole or not at all, where it was meant to: closed standard
streams, a file-size limit, a file changed while an import waits for its CSV, a full standard
output, exports into links, FIFOs and devices, /dev/zero, and the temporaries of killed runs."""

import os
import platform
import stat
import subprocess
import threading
import time
import unittest

from command_harness import KISTWART, CommandTest, count_offset, environment

WAIT = 10.0
# The system call number of read(2), for telling that a process waits on its standard input.
READ_CALLS = {"x86_64": "0", "aarch64": "63"}


def shell(command, cwd, **options):
    """`command` in sh, with $K the binary: for redirections that subprocess cannot make."""
    return subprocess.run(["sh", "-c", command], cwd=cwd, capture_output=True, timeout=30,
                          env=environment({"K": KISTWART}), **options)


class CommandWrites(CommandTest):

    def assert_untouched(self):
        self.assertEqual(self.data_bytes(), self.original)
        self.assertEqual(self.game_entries(), ["BASE.DAT"])

    def test_closed_standard_streams_are_never_taken_for_files(self):
        with open(os.path.join(self.game, "bad.csv"), "w") as f:
            f.write("base,base_name,item,item_name,count\n1,Rhein-Main,0,Stingray Raketenwerfer,-1\n")
        closed_error = shell('"$K" --import 1 bad.csv 2>&-', self.game)
        self.assertEqual(closed_error.returncode, 1)
        closed_input = shell('"$K" --import 1 - <&-', self.game)
        self.assertEqual(closed_input.returncode, 1)
        self.assertTrue(closed_input.stderr.startswith(b"kistwart: line 1: no header"), closed_input.stderr)
        self.assert_untouched()

    def test_a_file_size_limit_is_an_error_and_rolls_back(self):
        csv_text, _ = self.edited({(1, 0): 9, (2, 0): 9, (3, 0): 9})
        for options in ([], ["--no-backup"]):
            with self.subTest(options=options):
                result = subprocess.run(["prlimit", "--fsize=1000", KISTWART, "--import", "1", "-", *options],
                                        input=csv_text.encode(), capture_output=True, cwd=self.game,
                                        env=environment(), timeout=30)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(b"File too large", result.stderr)
                self.assert_untouched()
        out = os.path.join(self.game, "out.csv")
        with open(out, "w") as f:
            f.write("old")
        exported = subprocess.run(["prlimit", "--fsize=100", KISTWART, "--export", "1", "out.csv"],
                                  capture_output=True, cwd=self.game, env=environment(), timeout=30)
        self.assertEqual(exported.returncode, 1)
        self.assertEqual(exported.stderr, f"kistwart: cannot write out.csv: {os.strerror(27)}\n".encode())
        self.assertEqual(sorted(os.listdir(self.game)), ["GAME_1", "out.csv"])

    def wait_reading_input(self, process):
        """Until the process waits in a read of its standard input (it has read BASE.DAT by then)."""
        call = READ_CALLS.get(platform.machine())
        path = f"/proc/{process.pid}/syscall"
        if call is None or not os.access(path, os.R_OK):
            process.kill()
            self.skipTest("cannot see where the process waits")
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            with open(path) as f:
                if f.read().split()[:2] == [call, "0x0"]:
                    return
            time.sleep(0.01)
        self.fail("the import never waited for its CSV")

    def test_a_file_changed_while_an_import_waits_is_not_written_over(self):
        csv_text, _ = self.edited({(1, 0): 255})
        changed = bytearray(self.original)
        changed[count_offset(1, 77)] = 1  # a count of 0 in the sample game

        def replace():
            with open(self.data + ".new", "wb") as f:
                f.write(changed)
            os.replace(self.data + ".new", self.data)

        def rewrite():
            with open(self.data, "r+b") as f:
                f.write(changed)

        for change, error in (
                (replace, b"kistwart: GAME_1/BASE.DAT was replaced by another program since it was read: "
                          b"nothing written\n"),
                (rewrite, b"kistwart: GAME_1/BASE.DAT changed by another program since it was read (base 1): "
                          b"nothing written\n")):
            with self.subTest(change=change.__name__):
                with open(self.data, "wb") as f:
                    f.write(self.original)
                process = subprocess.Popen([KISTWART, "--import", "1", "-"], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=self.game,
                                           env=environment())
                self.wait_reading_input(process)
                change()
                out, err = process.communicate(csv_text.encode(), timeout=30)
                self.assertEqual((process.returncode, out, err), (1, b"", error))
                self.assertEqual(self.data_bytes(), bytes(changed))

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_an_import_that_wrote_ends_well_though_its_report_finds_no_room(self):
        csv_text, expected = self.edited({(2, 5): 7})
        with open("/dev/full", "wb") as full:
            result = subprocess.run([KISTWART, "--import", "1", "-"], input=csv_text.encode(), stdout=full,
                                    stderr=subprocess.PIPE, cwd=self.game, env=environment(), timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, f"kistwart: cannot write to standard output: {os.strerror(28)}\n".encode())
        self.assertEqual(self.data_bytes(), expected)

    def test_an_export_writes_where_its_file_points(self):
        target = os.path.join(self.game, "target.csv")
        with open(target, "w") as f:
            f.write("old")
        link = os.path.join(self.game, "link.csv")
        os.symlink("target.csv", link)
        fifo = os.path.join(self.game, "fifo")
        os.mkfifo(fifo)
        expected = self.export_text().encode()

        self.assertEqual(self.kistwart("--export", "1", "link.csv").returncode, 0)
        self.assertTrue(os.path.islink(link))
        with open(target, "rb") as f:
            self.assertEqual(f.read(), expected)

        got = []

        def read_fifo():
            with open(fifo, "rb") as f:
                got.append(f.read())

        reader = threading.Thread(target=read_fifo)
        reader.start()
        self.assertEqual(self.kistwart("--export", "1", "fifo").returncode, 0)
        reader.join(WAIT)
        self.assertEqual(got, [expected])
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))

        to_stdout = shell('"$K" --export 1 /dev/stdout > out.csv', self.game)
        self.assertEqual(to_stdout.returncode, 0, to_stdout.stderr)
        with open(os.path.join(self.game, "out.csv"), "rb") as f:
            self.assertEqual(f.read(), expected)

        refused = self.kistwart("--export", "1", "GAME_1")
        self.assertEqual((refused.returncode, refused.stderr),
                         (1, b"kistwart: cannot write GAME_1: a directory\n"))

    @unittest.skipUnless(os.geteuid() == 0, "mknod needs root")
    def test_an_export_into_a_character_device_leaves_it_one(self):
        device = os.path.join(self.game, "null")
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        self.assertEqual(self.kistwart("--export", "1", "null").returncode, 0)
        self.assertTrue(stat.S_ISCHR(os.lstat(device).st_mode))

    def test_dev_zero_exhausts_nothing(self):
        for arguments, code, error in (
                (["--import", "1", "/dev/zero"], 1, b"kistwart: cannot read /dev/zero: larger than 1 MiB\n"),
                (["--names", "/dev/zero", "--list"], 2, b"kistwart: cannot read /dev/zero: larger than 1 MiB\n")):
            with self.subTest(arguments=arguments):
                result = self.kistwart(*arguments)
                self.assertEqual((result.returncode, result.stderr), (code, error))
        os.remove(self.data)
        os.symlink("/dev/zero", self.data)
        listed = self.kistwart("--list")
        self.assertEqual((listed.returncode, listed.stdout), (0, b"GAME_1\n"))

    def test_temporaries_of_killed_runs_go_at_the_next_import(self):
        gone = subprocess.Popen(["true"])
        gone.wait()
        folder = os.path.dirname(self.data)
        for name in (f".BASE.DAT.{gone.pid}.0", f".BASE.BAK.{gone.pid}.0", f".BASE.DAT.{os.getpid()}.0"):
            with open(os.path.join(folder, name), "w") as f:
                f.write("left")
        csv_text, expected = self.edited({(1, 1): 3})
        self.assertEqual(self.kistwart("--import", "1", "-", stdin=csv_text).returncode, 0)
        self.assertEqual(self.data_bytes(), expected)
        self.assertEqual(self.game_entries(), sorted(["BASE.BAK", "BASE.DAT", f".BASE.DAT.{os.getpid()}.0"]))


if __name__ == "__main__":
    unittest.main()
