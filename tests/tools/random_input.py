#!/usr/bin/env python3
"""Random input into the own edit controls, in real windows.

Sends random keys, clicks, double clicks, drags, wheel turns, middle clicks
and context-menu choices (through the X test extension, as xdotool does) to memo-edit
or edit-examples under a virtual X display, with a fixed seed. After every
batch the program must answer (write its state file on SIGUSR1) and stay
inside the screen. At the end every edit is undone back to its start, which
must give the original text exactly; memo-edit then saves, and the file must
be the original byte for byte.

An edit's start is its text when its undo stack was last seen empty: the cue
edit's clear button sets the text anew, which empties the stacks by design,
so a batch ends right after a click on that button and the driver takes the
emptied text as the new start.

    random_input.py BIN_DIR PROGRAM [--seed N] [--actions N]

PROGRAM is memo-edit or edit-examples.
"""
import argparse
import ctypes
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
from demo_driver import Program  # noqa: E402

EDITS = {"memo-edit": ["Memo"], "edit-examples": ["SpellEdit", "PasswordEdit", "CueEdit", "CompleteEdit"]}
WINDOW = {"memo-edit": "MemoEditor", "edit-examples": "EditExamples"}

MEMO_TEXT = ("Random input into a memo with a few mistaks in its lines.\r\n"
             "The second line is long enough to wrap at the window's edge when the window is narrow, "
             "and it has anothr error.\r\n"
             "\r\n"
             "Short line.\r\n"
             "Last line without a break")

LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
PUNCTUATION = ["space", "space", "space", "comma", "period", "apostrophe", "minus", "Return", "Tab"]
EDIT_KEYS = ["BackSpace", "BackSpace", "Delete", "Left", "Right", "Up", "Down", "Home", "End", "Prior",
             "Next", "Insert", "Escape", "shift+Left", "shift+Right", "shift+Up", "shift+Down", "shift+Home",
             "shift+End", "ctrl+Left", "ctrl+Right", "ctrl+shift+Left", "ctrl+shift+Right", "ctrl+Home",
             "ctrl+End", "ctrl+BackSpace", "ctrl+Delete", "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z",
             "ctrl+z", "ctrl+y", "ctrl+shift+z", "shift+Delete", "shift+Insert", "ctrl+Insert",
             "ctrl+Return", "shift+Return"]


PASTE_KEYS = {"ctrl+v", "shift+Insert"}
MAX_TEXT = 20000


class Failure(Exception):
    pass


class XInput:
    """Fake input through the X test extension, in this process: xdotool's
    command words (key, keydown, keyup, mousemove, mousedown, mouseup, click,
    sleep) without a process and its fixed waits per call."""

    COMMANDS = {"key", "keydown", "keyup", "mousemove", "mousedown", "mouseup", "click", "sleep"}
    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeycodeToKeysym.restype = ctypes.c_ulong
        self.x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display")

    def flush(self, pause=0.002):
        self.x11.XSync(self.display, 0)
        time.sleep(pause)

    def keycode(self, name):
        keysym = self.x11.XStringToKeysym(self.MODIFIERS.get(name, name).encode())
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        if not code:
            raise Failure("no key for " + name)
        # A keysym on the shifted level needs Shift (A, punctuation above digits).
        shifted = self.x11.XKeycodeToKeysym(self.display, code, 0) != keysym
        return code, shifted

    def key_event(self, name, down):
        code, _ = self.keycode(name)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def key(self, chord):
        parts = chord.split("+")
        mods = [self.MODIFIERS[m] for m in parts[:-1]]
        code, shifted = self.keycode(parts[-1])
        if shifted and "Shift_L" not in mods:
            mods.append("Shift_L")
        for m in mods:
            self.key_event(m, True)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        for m in reversed(mods):
            self.key_event(m, False)
        self.flush()

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)

    def run(self, words):
        i = 0
        while i < len(words):
            command = words[i]
            i += 1
            args = []
            while i < len(words) and words[i] not in self.COMMANDS:
                args.append(words[i])
                i += 1
            options = {}
            while args and args[0].startswith("--"):
                options[args[0]] = args[1]
                args = args[2:]
            if command == "key":
                for chord in args:
                    self.key(chord)
            elif command in ("keydown", "keyup"):
                for name in args:
                    self.key_event(name, command == "keydown")
                self.flush()
            elif command == "mousemove":
                self.xtst.XTestFakeMotionEvent(self.display, -1, int(args[0]), int(args[1]), 0)
                self.flush()
            elif command in ("mousedown", "mouseup"):
                self.button(int(args[0]), command == "mousedown")
                self.flush()
            elif command == "click":
                for n in range(int(options.get("--repeat", 1))):
                    if n:
                        time.sleep(int(options.get("--delay", 12)) / 1000)
                    self.button(int(args[0]), True)
                    self.button(int(args[0]), False)
                    self.flush()
            elif command == "sleep":
                time.sleep(float(args[0]))


class Run:
    def __init__(self, bin_dir, name, seed, actions, workdir):
        self.name, self.seed, self.actions, self.workdir = name, seed, actions, workdir
        self.rng = random.Random(seed)
        self.log = []          # the actions of the current batch, for the report
        self.input = XInput()
        self.done = 0
        self.screen = self.screen_size()
        command = [os.path.join(bin_dir, name)]
        if name == "memo-edit":
            self.file = os.path.join(workdir, "memo.txt")
            with open(self.file, "wb") as f:
                f.write(MEMO_TEXT.encode("utf-8"))
            command.append(self.file)
        # Words taught with "Add to dictionary" go to a list of this run.
        os.environ["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
        self.program = Program(command, workdir, WINDOW[name], on_timeout=self.timed_out)
        self.state = self.program.state()
        self.start = {n: self.find(n)["text"] for n in EDITS[name]}
        self.original = dict(self.start)

    @staticmethod
    def screen_size():
        out = subprocess.run(["xdotool", "getdisplaygeometry"], check=True, stdout=subprocess.PIPE, text=True).stdout
        w, h = out.split()
        return int(w), int(h)

    def timed_out(self, what):
        raise Failure("no answer: " + what)

    def find(self, name):
        w = Program.find(self.state, name)
        if w is None:
            raise Failure("%s is gone from the window" % name)
        return w

    def fail(self, message):
        raise Failure("%s, seed %d, after %d actions: %s\n  last batch: %s\n  stderr: %s"
                      % (self.name, self.seed, self.done, message, " ".join(self.log),
                         self.program.stderr()[-2000:]))

    # --- actions ----------------------------------------------------------------

    def point(self, rect, margin=2):
        x, y, w, h = rect
        return (x + self.rng.randint(margin, max(margin, w - margin - 1)),
                y + self.rng.randint(margin, max(margin, h - margin - 1)))

    def edit_point(self):
        return self.point(self.find(self.rng.choice(EDITS[self.name]))["rect"])

    def window_point(self):
        return self.point(self.find(WINDOW[self.name])["rect"])

    def longest(self):
        return max(len(self.find(n)["text"]) for n in EDITS[self.name])

    def hits(self, name, x, y):
        w = Program.find(self.state, name)
        if not w:
            return False
        wx, wy, ww, wh = w["rect"]
        return wx <= x < wx + ww and wy <= y < wy + wh

    def next_action(self):
        """One action as xdotool words; True as second value ends the batch."""
        r = self.rng.random()
        if r < 0.30:
            return ["key", self.rng.choice(LETTERS)], False
        if r < 0.40:
            return ["key", self.rng.choice(PUNCTUATION)], False
        if r < 0.62:
            key = self.rng.choice(EDIT_KEYS)
            # Repeated pastes double the text: past a size the run would
            # measure the speed of huge pastes, not look for faults.
            if key in PASTE_KEYS and self.longest() > MAX_TEXT:
                key = "ctrl+z"
            return ["key", key], False
        if r < 0.74:
            # Clicks land anywhere in the window now and then (labels,
            # the cue edit's buttons), mostly in an edit.
            x, y = self.window_point() if self.rng.random() < 0.25 else self.edit_point()
            clears = self.hits("ClearButton", x, y)
            mods = self.rng.choice([[], [], [], ["keydown", "shift"]])
            words = mods + ["mousemove", x, y, "click", 1] + (["keyup", "shift"] if mods else [])
            return words, clears
        if r < 0.78:
            x, y = self.edit_point()
            return ["mousemove", x, y, "click", "--repeat", 2, "--delay", 40, 1], False
        if r < 0.86:
            (x1, y1), (x2, y2) = self.edit_point(), self.edit_point()
            return ["mousemove", x1, y1, "mousedown", 1, "mousemove", (x1 + x2) // 2, (y1 + y2) // 2,
                    "mousemove", x2, y2, "mouseup", 1], False
        if r < 0.92:
            x, y = self.edit_point()
            return ["mousemove", x, y, "click", "--repeat", self.rng.randint(1, 4), self.rng.choice([4, 5])], False
        if r < 0.93:
            x, y = self.edit_point()
            return ["mousemove", x, y, "click", 2], False
        # The context menu, then one of its entries (or none).
        x, y = self.edit_point()
        words = ["mousemove", x, y, "click", 3, "sleep", 0.1]
        if self.rng.random() < 0.2:
            words += ["key", "Escape"]
        else:
            words += ["key"] + ["Down"] * self.rng.randint(1, 12) + ["Return"]
        return words, False

    def batch(self, size):
        words = []
        self.log = []
        clears = False
        for _ in range(size):
            if self.done >= self.actions:
                break
            action, ends = self.next_action()
            self.done += 1
            self.log.append("[" + " ".join(str(a) for a in action) + "]")
            words += [str(a) for a in action]
            if ends:
                clears = True
                break
        if not words:
            return False
        self.input.run(words)
        self.check_alive()
        self.state = self.program.state()
        if clears:
            # The clear button empties the text and the undo stacks (unless
            # the click only closed a menu that was still open): the start
            # is taken from the state below once the stacks are seen empty.
            deadline = time.time() + 5
            while not self.cleared() and time.time() < deadline:
                time.sleep(0.05)
                self.state = self.program.state()
        self.check_state()
        return True

    # --- checks -------------------------------------------------------------

    def cleared(self):
        edit = self.find("CueEdit")
        return edit["undo"] is False and edit["text"] == ""

    def check_alive(self):
        if self.program.proc.poll() is not None:
            self.fail("the program ended (exit %s)" % self.program.proc.returncode)

    def check_state(self):
        x, y, w, h = self.find(WINDOW[self.name])["rect"]
        if w > self.screen[0] or h > self.screen[1]:
            self.fail("the window grew past the screen: %dx%d" % (w, h))
        for name in EDITS[self.name]:
            edit = self.find(name)
            if edit["undo"] is not False or edit["text"] == self.start[name]:
                continue
            # Only the clear button may empty the stacks of a changed text.
            if name == "CueEdit" and self.cleared():
                self.start[name] = ""
            else:
                self.fail("%s can no longer undo, but its text %r is not its start %r"
                          % (name, edit["text"], self.start[name]))

    def undo_all(self):
        self.undone = {}
        for name in EDITS[self.name]:
            self.state = self.program.state()
            before = self.find(name)["text"]
            # A menu or drop-down left open takes the keys: close it first.
            self.input.run(["key", "Escape"])
            x, y, w, h = self.find(name)["rect"]
            self.input.run(["mousemove", str(x + 4), str(y + h // 2), "click", "1"])
            # Undo goes on while it changes the text; a minute without change
            # means it is stuck.
            deadline = time.time() + 60
            last = None
            while True:
                self.state = self.program.state()
                edit = self.find(name)
                if edit["focus"] and edit["undo"] is False:
                    break
                if edit["text"] != last:
                    last = edit["text"]
                    deadline = time.time() + 60
                if time.time() > deadline:
                    self.fail("%s does not undo back to its start" % name)
                self.input.run(["key"] + ["ctrl+z"] * 20)
                self.check_alive()
            time.sleep(0.05)
            self.state = self.program.state()
            text = self.find(name)["text"]
            if text != self.start[name]:
                self.fail("undo of %s ends at %r, not at its start %r" % (name, text, self.start[name]))
            self.undone[name] = "%d -> %d characters" % (len(before), len(text))

    def finish(self):
        self.undo_all()
        if self.name == "memo-edit":
            self.input.run(["key", "ctrl+s"])
            deadline = time.time() + 10
            while True:
                with open(self.file, "rb") as f:
                    data = f.read()
                if data == MEMO_TEXT.encode("utf-8") or time.time() > deadline:
                    break
                time.sleep(0.1)
            if data != MEMO_TEXT.encode("utf-8"):
                self.fail("the saved file differs from the original: %r" % data[:400])
        code = self.program.terminate()
        if code != 0:
            self.fail("SIGTERM does not close the program normally (exit %s)" % code)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("program", choices=sorted(EDITS))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--actions", type=int, default=2000)
    args = parser.parse_args()
    started = time.time()
    with tempfile.TemporaryDirectory() as workdir:
        run = None
        try:
            run = Run(args.bin_dir, args.program, args.seed, args.actions, workdir)
            batches = 0
            while run.batch(run.rng.randint(6, 16)):
                batches += 1
            run.finish()
        except Failure as e:
            print("FAIL:", e, flush=True)
            if run and run.program.proc.poll() is None:
                run.program.proc.kill()
            print("0 passed, 1 failed")
            return 1
    print("%s, seed %d: %d actions in %d batches, %.1f s; undo restored every start (%s)"
          % (args.program, args.seed, run.done, batches, time.time() - started,
             ", ".join("%s %s" % item for item in run.undone.items())))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
