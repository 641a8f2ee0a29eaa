#!/usr/bin/env python3
"""End-to-end run of xqzspell-demo in a real X window.

Runs under a virtual display (xvfb-run), drives the program with xdotool,
reads its widgets back through --state-file (written on SIGUSR1) and looks at
the screen with ImageMagick's import for the wavy red marks.

    demo_e2e.py DEMO_EXECUTABLE DICTIONARIES_DIR

Every wait polls with a timeout: the machine may be slow and busy.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
from demo_driver import Demo, full_ids, ini, red_pixels  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_checks import check, run_each  # noqa: E402

DEMO, DICTS = sys.argv[1], sys.argv[2]


def run_session(workdir):
    en_us = os.path.join(DICTS, "en_US.oxt")
    config = os.path.join(workdir, "config.ini")
    original = ini([en_us], full_ids(en_us))
    with open(config, "wb") as f:
        f.write(original)
    demo = Demo(DEMO, workdir, config, on_timeout=lambda what: check(False, what))
    try:
        s = demo.state()
        check(not any(w["name"] == "MessageBox" for w in s), "no message at start: %s" % demo.stderr())
        for name in ("XQZEdit1", "XQZEdit2", "XQZMemo1"):
            check(red_pixels(demo.find(s, name)["rect"]) > 20, "the sample text of %s shows marks" % name)

        # A misspelled word typed at the end of the memo: hidden while typed,
        # marked once the caret timer has fired.
        memo = demo.find(s, "XQZMemo1")
        demo.click(s, "XQZMemo1")
        subprocess.run(["xdotool", "key", "ctrl+End"], check=True)
        # The memo scrolls to its end: count there, before typing.
        demo.wait_for(lambda st: demo.find(st, "XQZMemo1")["focus"], "the memo's focus")
        time.sleep(0.3)
        before = red_pixels(memo["rect"])
        subprocess.run(["xdotool", "type", "--delay", "30", "Wrnog"], check=True)
        typed = time.time()
        demo.wait_for(lambda st: demo.find(st, "XQZMemo1")["text"].endswith("Wrnog"), "the typed word")
        at_once = red_pixels(memo["rect"])
        if time.time() - typed < 0.9:
            check(at_once == before, "the word being typed is not marked yet (%d, %d)" % (at_once, before))
        else:
            print("note: too slow to look before the caret timer; the unmarked check is left out", flush=True)
        while time.time() - typed < 1.2:
            time.sleep(0.05)
        deadline = time.time() + 5
        after = red_pixels(memo["rect"])
        while after <= before and time.time() < deadline:
            time.sleep(0.2)
            after = red_pixels(memo["rect"])
        check(after > before, "the typed word is marked after the caret timer (%d, %d)" % (after, before))

        # Full spell check: the first error of the first edit, with suggestions.
        demo.click(s, "FullSpellButton")
        s = demo.wait_for(lambda st: demo.find(st, "ScanPanel") and demo.find(st, "SuggestionList")
                          and demo.find(st, "WordLabel")["text"] == "Smiht"
                          and demo.find(st, "SuggestionList")["rows"], "the scan panel on Smiht")
        rows = [r["text"][0] for r in demo.find(s, "SuggestionList")["rows"]]
        check("Smith" in rows, "Smith is suggested: %s" % rows)
        check(demo.find(s, "SuggestionList")["current"] == 0, "the first suggestion is selected")
        check(demo.find(s, "XQZEdit1")["focus"], "the first edit has the focus")
        check(demo.find(s, "SkipButton")["text"] == "Skip", "Skip reads Skip")
        replacement = rows[0]

        demo.click(s, "ReplaceButton")
        s = demo.wait_for(lambda st: demo.find(st, "XQZEdit1")["text"] == "John " + replacement
                          and demo.find(st, "WordLabel")["text"] == "Fariy", "the replacement and the next error")

        demo.click(s, "Label5")
        s = demo.wait_for(lambda st: demo.find(st, "ScanPanel") is None, "the scan panel to close")
        check(demo.find(s, "MessageBox") is None, "a cancelled scan shows no message")
    finally:
        code = demo.terminate()
    check(code == 0, "SIGTERM closes the program normally (exit %s): %s" % (code, demo.stderr()))
    with open(config, "rb") as f:
        check(f.read() == original, "config.ini is byte-identical after the run")


def run_missing_package(workdir):
    en_us, de_de = os.path.join(DICTS, "en_US.oxt"), os.path.join(DICTS, "de_DE.oxt")
    missing = os.path.join(workdir, "missing.oxt")
    config = os.path.join(workdir, "config.ini")
    with open(config, "wb") as f:
        f.write(ini([en_us, missing, de_de], full_ids(en_us) + full_ids(de_de)))
    demo = Demo(DEMO, workdir, config, on_timeout=lambda what: check(False, what))
    try:
        s = demo.wait_for(lambda st: demo.find(st, "MessageBox"), "the load error")
        box = demo.find(s, "MessageBox")
        check(box is not None and missing in box["text"], "the error names the missing package: %s" % box)
        check("missing.oxt" in demo.stderr(), "the error goes to standard error too")
    finally:
        code = demo.terminate()
    check(code == 0, "SIGTERM with the message box open closes normally (exit %s)" % code)
    with open(config, "rb") as f:
        text = f.read().decode("utf-8-sig")
    for package in (en_us, missing, de_de):
        check(package in text, "config.ini still lists %s" % package)


def run_without_library(workdir):
    # The program and the component libraries without the Hunspell bridge.
    bindir = os.path.dirname(os.path.abspath(DEMO))
    for name in os.listdir(bindir):
        if name == os.path.basename(DEMO) or (name.startswith("libxqz") and ".so" in name):
            shutil.copy2(os.path.join(bindir, name), workdir)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH", "QT_QPA_PLATFORM")}
    try:
        result = subprocess.run([os.path.join(workdir, os.path.basename(DEMO))], env=env, timeout=20,
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        check(False, "without the library and a display the program ends at once")
        return
    check(result.returncode != 0, "a missing library is a failure (exit %d)" % result.returncode)
    check(b"not found. Please copy dll from your XQZ installation folders." in result.stderr,
          "the missing-library message goes to standard error: %r" % result.stderr)


def run_screenshot(workdir):
    # Without a display the program renders on the offscreen platform by itself.
    en_us = os.path.join(DICTS, "en_US.oxt")
    config = os.path.join(workdir, "config.ini")
    original = ini([en_us], full_ids(en_us))
    with open(config, "wb") as f:
        f.write(original)
    shot = os.path.join(workdir, "shot.png")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        result = subprocess.run([DEMO, "--config", config, "--screenshot", shot], env=env, timeout=60,
                                stderr=subprocess.PIPE)
    except subprocess.TimeoutExpired:
        check(False, "--screenshot without a display ends by itself")
        return
    check(result.returncode == 0, "--screenshot succeeds (exit %d): %r" % (result.returncode, result.stderr))
    with open(shot, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", "--screenshot writes a PNG")
    with open(config, "rb") as f:
        check(f.read() == original, "config.ini is untouched by a screenshot run")


def main():
    return run_each((run_session, run_missing_package, run_without_library, run_screenshot))


if __name__ == "__main__":
    sys.exit(main())
