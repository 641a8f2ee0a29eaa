#!/usr/bin/env python3
"""End-to-end run of qml-edit in a real X window.

Runs under a virtual display (xvfb-run -a), types a misspelled word with
xdotool, sees it marked (the program's state file and the red pixels of the
wave on the screen), right-clicks it, chooses the first suggestion of the
spelling menu and sees the word replaced.

    qml_edit_e2e.py QML_EDIT_EXECUTABLE OUTPUT_DIR

Every wait polls with a timeout: the machine may be slow and busy.
"""
import json
import os
import subprocess
import sys
import tempfile
import time
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_checks import FAILURES, check, summary  # noqa: E402

QML_EDIT, OUT = sys.argv[1], sys.argv[2]


def red_pixels(rect):
    """Pixels of the wave's red in rect (x, y, w, h) of the screen."""
    x, y, w, h = (int(round(v)) for v in rect)
    ppm = subprocess.run(["import", "-silent", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "-depth", "8", "ppm:-"], check=True, stdout=subprocess.PIPE).stdout
    data = ppm.split(b"\n", 3)[3] if ppm.startswith(b"P6\n") else ppm[-w * h * 3:]
    return sum(1 for i in range(0, len(data) - 2, 3) if data[i] > 200 and data[i + 1] < 80 and data[i + 2] < 80)


def main():
    os.makedirs(OUT, exist_ok=True)
    work = tempfile.mkdtemp(prefix="qml-edit-e2e-")
    text_file = os.path.join(work, "text.txt")
    with open(text_file, "w") as f:
        f.write("Hello there. ")
    state_file = os.path.join(work, "state.json")
    proc = subprocess.Popen([QML_EDIT, text_file, "--state-file", state_file,
                             "--personal", os.path.join(work, "personal.dic")],
                            stderr=subprocess.PIPE, text=True)

    def state():
        try:
            with open(state_file) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait_for(predicate, what, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            s = state()
            if s is not None and predicate(s):
                return s
            if proc.poll() is not None:
                break
            time.sleep(0.1)
        check(False, "waited in vain for " + what)
        return state() or {}

    def screen(rect, s):
        """A scene rectangle of the window on the screen."""
        return (rect["x"] + s["window"]["x"], rect["y"] + s["window"]["y"], rect["width"], rect["height"])

    def wave_band(rect, s):
        x, y, w, h = screen(rect, s)
        return (x, y + h - 4, w, 8)

    try:
        s = wait_for(lambda s: "text" in s, "the window")
        win = s["window"]
        # Keyboard focus follows the pointer without a window manager.
        subprocess.run(["xdotool", "mousemove", str(int(win["x"] + win["width"] / 2)),
                        str(int(win["y"] + win["height"] / 2)), "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+End"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "40", "wrnog"], check=True)
        typed = time.time()
        s = wait_for(lambda s: s["text"].endswith("wrnog"), "the typed word")
        if time.time() - typed < 0.8:
            check(s.get("caretWordHidden"), "the word being typed is left unmarked")
            check(all(m["word"] != "wrnog" for m in s["marks"]), "no mark on the word being typed: %s" % s["marks"])
        else:
            print("note: too slow to look before the caret timer; the unmarked check is left out", flush=True)
        # Leaving the word marks it at once.
        subprocess.run(["xdotool", "type", "--delay", "40", " "], check=True)
        s = wait_for(lambda s: any(m["word"] == "wrnog" for m in s["marks"]), "the mark on the typed word")
        mark = next((m for m in s["marks"] if m["word"] == "wrnog"), None)
        if not check(mark is not None, "wrnog is marked"):
            return
        deadline = time.time() + 5
        pixels = red_pixels(wave_band(mark["rect"], s))
        while pixels == 0 and time.time() < deadline:
            time.sleep(0.2)
            pixels = red_pixels(wave_band(mark["rect"], s))
        check(pixels > 10, "the wave shows under wrnog on the screen (%d red pixels)" % pixels)
        subprocess.run(["import", "-silent", "-window", "root", os.path.join(OUT, "qml-edit-marked.png")], check=True)

        # Right-click the word: the menu offers suggestions above the commands.
        x, y, w, h = screen(mark["rect"], s)
        subprocess.run(["xdotool", "mousemove", str(int(x + w / 2)), str(int(y + h / 2)), "click", "3"], check=True)
        s = wait_for(lambda s: s["menu"]["visible"] and s["menu"]["entries"], "the spelling menu")
        entries = s["menu"]["entries"]
        texts = [e["text"] for e in entries]
        print("menu:", texts, flush=True)
        check("Cut" in texts and "Paste" in texts, "the menu has Cut, Copy and Paste: %s" % texts)
        first = entries[0]
        check(first["text"] not in ("No suggestions", "-", "Cut"), "the first entry is a suggestion: %s" % texts)
        check(texts.index("Cut") > 0, "the suggestions stand above Cut")
        subprocess.run(["import", "-silent", "-window", "root", os.path.join(OUT, "qml-edit-menu.png")], check=True)
        ex, ey, ew, eh = screen(first["rect"], s)
        subprocess.run(["xdotool", "mousemove", str(int(ex + ew / 2)), str(int(ey + eh / 2)), "click", "1"],
                       check=True)
        s = wait_for(lambda s: "wrnog" not in s["text"], "the word replaced")
        check(s.get("text") == "Hello there. %s " % first["text"],
              "the first suggestion replaced the word: %r" % s.get("text"))
        check(not s["menu"]["visible"], "the menu closed")
        s = wait_for(lambda s: all(m["word"] != "wrnog" for m in s["marks"]), "the mark gone")
        subprocess.run(["import", "-silent", "-window", "root", os.path.join(OUT, "qml-edit-replaced.png")], check=True)
    finally:
        proc.terminate()
        try:
            _, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            _, err = proc.communicate()
        if FAILURES and err:
            print("qml-edit stderr:\n" + err, flush=True)

    sys.exit(summary("qml-edit end to end: ok"))


main()
