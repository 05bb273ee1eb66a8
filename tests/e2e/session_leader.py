"""Runs a program as the leader of a session of its own, on a pty of its own that relays this
terminal, as `ssh -t host program` does: no shell is there to resume it should it stop.

    session_leader.py program [argument...]

Ends as the program ended: with its exit code, or by its signal."""

import fcntl
import os
import pty
import select
import signal
import sys
import termios
import tty


def relay(master):
    while True:
        ready, _, _ = select.select([0, master], [], [])
        if master in ready:
            try:
                data = os.read(master, 4096)
            except OSError:  # EIO: the program's side of the pty is closed
                return
            if not data:
                return
            os.write(1, data)
        if 0 in ready:
            data = os.read(0, 4096)
            if not data:
                return
            os.write(master, data)


def main():
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execvp(sys.argv[1], sys.argv[1:])
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    try:
        relay(master)
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
        os.kill(os.getpid(), os.WTERMSIG(status))
    sys.exit(os.WEXITSTATUS(status))


if __name__ == "__main__":
    main()
