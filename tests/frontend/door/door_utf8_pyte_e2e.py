#!/usr/bin/python3
"""A UTF-8 caller of the door sees what the terminal front-end shows, cell for cell.

The program runs twice: in the terminal on a pty of 80x25, and as a door (a DOOR32.SYS for a
caller on standard input and output, here a socket) whose caller's terminal answers as a UTF-8
terminal does. Each screen is read by pyte (Debian's python3-pyte), which also answers the
programs' questions as a terminal would, and the two are compared on the menu, in the news
viewer and in a form: every character, and its colours. Exit code 77 (skipped) without pyte.
"""
import argparse
import fcntl
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time

try:
    import pyte
except ImportError:
    print("python3-pyte is not installed")
    sys.exit(77)

COLUMNS, ROWS = 80, 25
BASE = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


class Screen(pyte.Screen):
    """pyte's screen, with the bright colours (SGR 90-97, 100-107) bright rather than bold: pyte
    takes them for bold, which SGR 30-37 afterwards does not undo, and the terminal front-end
    sends them where the door sends bold. And a whole screen erased is every cell of it: pyte
    erases only the cells written before."""

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if how in (2, 3):
            for y in range(self.lines):
                for x in range(self.columns):
                    self.buffer[y][x] = self.cursor.attrs

    def select_graphic_rendition(self, *attrs, **kwargs):
        for attr in attrs or (0,):
            if 90 <= attr <= 97:
                self.cursor.attrs = self.cursor.attrs._replace(fg="bright" + BASE[attr - 90])
            elif 100 <= attr <= 107:
                self.cursor.attrs = self.cursor.attrs._replace(bg="bright" + BASE[attr - 100])
            else:
                super().select_graphic_rendition(attr, **kwargs)


class Peer:
    """One program and the terminal it writes to, as pyte shows it."""

    def __init__(self, name, argv, env, cwd, on_pty):
        self.name = name
        self.screen = Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.screen.write_process_input = lambda text: self.send(text.encode())
        if on_pty:
            ours, theirs = os.openpty()
            fcntl.ioctl(theirs, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        else:
            ours_socket, theirs_socket = socket.socketpair()
            ours, theirs = ours_socket.detach(), theirs_socket.detach()
        self.fd = ours
        self.process = subprocess.Popen(argv, stdin=theirs, stdout=theirs, stderr=subprocess.DEVNULL,
                                        env=env, cwd=cwd, start_new_session=True)
        os.close(theirs)

    def send(self, data):
        os.write(self.fd, data)

    def take(self):
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        self.stream.feed(data)
        return bool(data)

    def row(self, y):
        return "".join(self.screen.buffer[y][x].data for x in range(COLUMNS))

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.process.wait(timeout=10)
        os.close(self.fd)


def settle(peers, condition, limit=20.0, quiet=0.5):
    """Reads what each peer's program sends (and answers it) until `condition` holds for every
    screen and nothing came for `quiet` seconds: a terminal answers at once, whatever it shows."""
    until = time.monotonic() + limit
    while time.monotonic() < until:
        ready, _, _ = select.select([p.fd for p in peers], [], [], quiet)
        if ready:
            for peer in peers:
                if peer.fd in ready:
                    peer.take()
            continue
        if all(condition(p.screen) for p in peers):
            return True
    return False


def colour(name, bright):
    """A pyte colour as a PC colour number, with the brightness bold or a bright code gave it."""
    if name.startswith("bright"):
        name, bright = name[len("bright"):], True
    if name == "default":
        name = "white"
    return BASE.index(name) + (8 if bright else 0)


def cell(screen, x, y):
    """A cell's character and colours; a blank's foreground shows nowhere."""
    c = screen.buffer[y][x]
    fore = None if c.data == " " else colour(c.fg, c.bold)
    return c.data, fore, colour(c.bg, False) % 8


def differences(a, b):
    out = []
    for y in range(ROWS):
        for x in range(COLUMNS):
            if cell(a.screen, x, y) != cell(b.screen, x, y):
                out.append(f"{x},{y}: {a.name} {cell(a.screen, x, y)} {b.name} {cell(b.screen, x, y)}")
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--texts", required=True)
    args = parser.parse_args()
    args.program, args.texts = os.path.abspath(args.program), os.path.abspath(args.texts)
    folder = tempfile.mkdtemp(prefix="vkc-pyte-")
    with open(os.path.join(folder, "DOOR32.SYS"), "wb") as f:
        f.write(b"0\r\n0\r\n38400\r\nThe Board\r\n17\r\nZip Zap\r\nZipZap\r\n50\r\n45\r\n1\r\n3\r\n")
    env = dict(os.environ, TERM="screen-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("COLORTERM", None)
    common = ["--text-dir", args.texts, "--upload-dir", folder, "--quiet"]
    terminal = Peer("terminal", [args.program, "--utf8", "--16-colors"] + common, env, folder, True)
    door = Peer("door", [args.program, "--door", "DOOR32.SYS"] + common, env, folder, False)
    failures = []
    try:
        def shows(text):
            return lambda s: any(text in "".join(s.buffer[y][x].data for x in range(COLUMNS))
                                 for y in range(ROWS))
        steps = [
            ("the menu", b"", shows("Slap Enter")),
            ("the news", b"\x1bn", shows("VKCNEWS.NOT")),
            ("the menu again", b"\x1b", lambda s: not shows("VKCNEWS.NOT")(s)),
            ("a form", b"\r", lambda s: not shows("Slap Enter")(s)),
        ]
        peers = (terminal, door)
        for what, keys, condition in steps:
            for peer in peers:
                if keys:
                    peer.send(keys)
            if not settle(peers, condition):
                for peer in peers:
                    failures.append(f"{what}: the {peer.name} shows:\n"
                                    + "\n".join(peer.row(y) for y in range(ROWS)))
                break
            wrong = differences(terminal, door)
            if wrong:
                failures.append(f"{what}: {len(wrong)} cells differ, first ones:\n  "
                                + "\n  ".join(wrong[:10]))
            # A line-drawing character as UTF-8 shows the door spoke UTF-8 at all.
            if not any(ord(door.screen.buffer[y][x].data[:1] or " ") > 0x2500
                       for y in range(ROWS) for x in range(COLUMNS)):
                failures.append(f"{what}: no box or block character on the door's screen")
    finally:
        terminal.close()
        door.close()
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the door's UTF-8 caller sees the terminal's screen cell for cell: menu, news, form")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
