"""The closing screen ended by a click in a VTE terminal (lxterminal, on a virtual X display): the
click's release must reach the program, not the shell that runs after it, which is where the
terminals of the VTE family have been seen to send it once mouse reporting was off.

Skipped where lxterminal, Xvfb or xdotool is missing.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from x_display import INTERVAL, WAIT, VirtualDisplay

KISTWART = os.environ.get("KISTWART_BIN", "")
EXAMPLES = os.environ.get("KISTWART_EXAMPLES", "")
MISSING = [tool for tool in ("lxterminal", "Xvfb", "xdotool") if shutil.which(tool) is None]

# Runs the editor, then reads in raw mode (as a shell's line editor does) whatever the terminal
# still sends, until it has been quiet for a second.
RUN = """#!/bin/sh
cd "$1"
"$2" 1
echo $? > "$3/rc.tmp" && mv "$3/rc.tmp" "$3/rc"
exec python3 -c '
import os, select, sys, termios, tty
tty.setraw(0, termios.TCSANOW)
got = b""
while select.select([0], [], [], 1.0)[0]:
    got += os.read(0, 1000)
with open(sys.argv[1] + "/leak.tmp", "wb") as f:
    f.write(got)
os.rename(sys.argv[1] + "/leak.tmp", sys.argv[1] + "/leak")
' "$3"
"""


def until(what, test, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while not (found := test()):
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} within {timeout} s")
        time.sleep(INTERVAL)
    return found


def editor_in(directory):
    """The process id of the editor running in `directory`, or None."""
    program = os.path.realpath(KISTWART)
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if (os.path.realpath(f"/proc/{pid}/exe") == program
                    and os.path.realpath(f"/proc/{pid}/cwd") == os.path.realpath(directory)):
                return pid
        except OSError:
            continue
    return None


def raw_mode(pid):
    """Whether the program has its terminal in raw mode: then it reads every key."""
    try:
        terminal = os.readlink(f"/proc/{pid}/fd/0")
    except OSError:
        return False
    done = subprocess.run(["stty", "-F", terminal, "-a"], capture_output=True, text=True)
    return done.returncode == 0 and "-icanon" in done.stdout.split()


@unittest.skipUnless(KISTWART and EXAMPLES, "needs KISTWART_BIN and KISTWART_EXAMPLES")
@unittest.skipIf(MISSING, f"missing: {' '.join(MISSING)}")
class VteTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        self.game = os.path.join(self.dir, "ufo")
        shutil.copytree(EXAMPLES, self.game)
        self.run_script = os.path.join(self.dir, "run.sh")
        with open(self.run_script, "w") as f:
            f.write(RUN)
        os.chmod(self.run_script, 0o755)
        self.display = VirtualDisplay(1600, 1200)
        self.addCleanup(self.display.stop)

    def test_a_click_that_ends_the_closing_screen_leaves_nothing_for_the_shell(self):
        terminal = subprocess.Popen(
            ["lxterminal", "--no-remote", "--geometry=100x60", "-e",
             f"{self.run_script} {self.game} {os.path.abspath(KISTWART)} {self.dir}"],
            env=self.display.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(lambda: terminal.poll() is None and terminal.kill())
        window = until("lxterminal window",
                       lambda: self.display.xdotool("search", "--onlyvisible", "--class", "lxterminal")[1].split())[0]
        pid = until("editor", lambda: editor_in(self.game))
        until("raw mode", lambda: raw_mode(pid))
        self.display.xdotool("windowfocus", "--sync", window)
        until("focus", lambda: self.display.xdotool("getwindowfocus")[1].strip() == window)
        self.display.xdotool("key", "Escape")  # the base is unchanged: straight to the closing screen
        # Apart from the click, so that both never come in one read (and well within the pause).
        time.sleep(0.5)

        # Clicks during the closing screen's pause are dropped; the first after it ends the program.
        # The place is an item's name on the stores screen, where a click changes nothing.
        rc = os.path.join(self.dir, "rc")
        deadline = time.monotonic() + WAIT
        while not os.path.exists(rc):
            self.assertLess(time.monotonic(), deadline, "the closing screen did not end at a click")
            self.display.xdotool("mousemove", "--window", window, 100, 300, "mousedown", 1)
            time.sleep(0.15)  # a player's click: the release comes well after the press
            self.display.xdotool("mouseup", 1)
            time.sleep(0.3)
        leak = os.path.join(self.dir, "leak")
        until("end of the reading after the program", lambda: os.path.exists(leak))
        with open(rc) as f:
            self.assertEqual(f.read().strip(), "0")
        with open(leak, "rb") as f:
            self.assertEqual(f.read(), b"", "input reached the shell")


if __name__ == "__main__":
    unittest.main(verbosity=2)
