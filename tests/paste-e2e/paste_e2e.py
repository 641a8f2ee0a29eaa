#!/usr/bin/env python3
"""A 1 MB paste into every edit of edit-examples and standard-edits.

Runs under a virtual display (xvfb-run), fills the clipboard with xclip,
focuses each edit with xdotool (a click, then Tab) and pastes with Ctrl+V.
After each paste the program must go idle (its CPU time stops growing) and
answer again: Ctrl+A, Ctrl+C puts the edit's text on the clipboard, which is
read back.

    paste_e2e.py EDIT_EXAMPLES STANDARD_EDITS DICTIONARY.oxt

Every wait polls with a timeout: the machine may be slow and busy.
"""
import os
import subprocess
import sys
import tempfile
import time
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_checks import check as record, summary  # noqa: E402


def check(condition, message):
    # This driver's log lists every check, passed ones too.
    return record(condition, message, echo_passes=True)

EDIT_EXAMPLES, STANDARD_EDITS, DICTIONARY = sys.argv[1], sys.argv[2], sys.argv[3]
# What the paste holds: a long line of words, some misspelled.
LINE = "The quick brwn fox jumps over the lazy dog and keeps runing. "
PASTE = (LINE * (1024 * 1024 // len(LINE) + 1))[:1024 * 1024]
# The time a paste may take before the program is idle again, and how long
# it must stay nearly idle: at most IDLE_SHARE of one processor over
# IDLE_SECONDS. A blinking caret repaints its line now and then (in a
# sanitizer build that costs a few ticks a second); a program still working
# on the paste uses the whole processor.
ANSWER_SECONDS = 60
IDLE_SECONDS = 1.5
IDLE_SHARE = 0.1
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, limit):
    """Seconds until the process stayed nearly idle for IDLE_SECONDS, or None."""
    start = time.time()
    budget = IDLE_SHARE * IDLE_SECONDS * TICKS_PER_SECOND
    samples = [(start, cpu_ticks(pid))]
    while time.time() - start < limit:
        time.sleep(0.25)
        now = time.time()
        samples.append((now, cpu_ticks(pid)))
        # The newest sample at least IDLE_SECONDS old opens the window.
        while len(samples) > 2 and now - samples[1][0] >= IDLE_SECONDS:
            samples.pop(0)
        opened, ticks = samples[0]
        if now - opened >= IDLE_SECONDS and samples[-1][1] - ticks <= budget:
            return opened - start
    return None


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), check=True, capture_output=True, text=True).stdout


def set_clipboard(text):
    p = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE)
    p.communicate(text.encode("utf-8"))
    # xclip serves the selection in the background until another owner takes it.


def clipboard():
    r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=30)
    return r.stdout.decode("utf-8", "replace")


def find_window(title, limit=30):
    deadline = time.time() + limit
    while time.time() < deadline:
        r = subprocess.run(["xdotool", "search", "--name", title], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    return None


def paste_into(pid, name, expected_length):
    """Pastes into the focused edit, waits for idle, reads its text back."""
    set_clipboard(PASTE)
    time.sleep(0.3)
    start = time.time()
    xdotool("key", "ctrl+v")
    idle = wait_idle(pid, ANSWER_SECONDS)
    if not check(idle is not None, "%s: the program goes idle after the paste" % name):
        return
    print("   %s: idle %.1f s after the paste" % (name, idle), flush=True)
    if expected_length is None:
        return
    # Answering: the whole text goes to the clipboard and comes back.
    set_clipboard("nothing yet")
    time.sleep(0.3)
    xdotool("key", "ctrl+a")
    xdotool("key", "ctrl+c")
    deadline = time.time() + 15
    text = clipboard()
    while len(text) < expected_length and time.time() < deadline:
        time.sleep(0.3)
        text = clipboard()
    answered = time.time() - start
    check(len(text) >= expected_length,
          "%s: answers again with its text (%d of %d characters, %.1f s after the paste)"
          % (name, len(text), expected_length, answered))
    check(wait_idle(pid, ANSWER_SECONDS) is not None, "%s: idle again after copying" % name)


def run(program, title, edits, workdir):
    """edits: (name, x, y, expected length or None) in window coordinates."""
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    log = open(os.path.join(workdir, os.path.basename(program) + ".log"), "w")
    proc = subprocess.Popen([program, "--dictionary", DICTIONARY], env=env, stdout=log, stderr=log, cwd=workdir)
    try:
        window = find_window(title)
        if not check(window is not None, "%s shows its window" % title):
            return
        wait_idle(proc.pid, 20)
        geometry = xdotool("getwindowgeometry", "--shell", window)
        pos = dict(line.split("=") for line in geometry.split())
        left, top = int(pos["X"]), int(pos["Y"])
        for name, x, y, expected in edits:
            # No window manager: the keyboard follows the pointer.
            xdotool("mousemove", str(left + x), str(top + y))
            xdotool("click", "1")
            time.sleep(0.3)
            paste_into(proc.pid, name, expected)
            check(proc.poll() is None, "%s: the program is still running" % name)
    finally:
        proc.terminate()
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
        log.close()


def main():
    with tempfile.TemporaryDirectory() as workdir:
        # edit-examples: the form's edits from the top, 320 pixels wide at
        # the right of their labels. The password edit refuses the paste.
        run(EDIT_EXAMPLES, "Single-line edits",
            [("SpellEdit", 300, 22, len(PASTE)),
             ("PasswordEdit", 300, 50, None),
             ("CueEdit", 250, 78, len(PASTE)),
             ("CompleteEdit", 300, 106, len(PASTE))],
            workdir)
        # standard-edits: the QLineEdit keeps its 32,767 characters.
        run(STANDARD_EDITS, "Live spelling in standard edits",
            [("QLineEdit", 200, 42, 32767),
             ("QPlainTextEdit", 200, 140, len(PASTE))],
            workdir)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
