#!/usr/bin/env python3
"""A short scripted session of xqzspell-demo for a machine without a display
(scripts/demo runs it under Xvfb): the window at start, a misspelled word
typed into the memo and marked, the full spell check started and moved on one
step. A screenshot of the window after each step goes to OUTPUT_DIR.

    demo_session.py DEMO_EXECUTABLE CONFIG OUTPUT_DIR
"""
import os
import subprocess
import sys
import time

from demo_driver import Demo, screenshot


def main():
    executable, config, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    demo = Demo(executable, out, config)
    shots = []

    def shot(name, state):
        path = os.path.join(out, name)
        screenshot(demo.find(state, "MainForm")["rect"], path)
        shots.append(path)

    try:
        s = demo.state()
        time.sleep(0.5)  # the first paint with the marks
        shot("1-start.png", s)

        demo.click(s, "XQZMemo1")
        subprocess.run(["xdotool", "key", "ctrl+End"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "40", "Wrnog"], check=True)
        s = demo.wait_for(lambda st: demo.find(st, "XQZMemo1")["text"].endswith("Wrnog"), "the typed word")
        time.sleep(1.5)  # the caret timer marks the word
        shot("2-typed.png", s)

        demo.click(s, "FullSpellButton")
        s = demo.wait_for(lambda st: demo.find(st, "ScanPanel") and demo.find(st, "WordLabel")["text"],
                          "the scan panel")
        time.sleep(0.3)
        shot("3-full-spell-check.png", s)

        demo.click(s, "SkipButton")
        s = demo.wait_for(lambda st: demo.find(st, "WordLabel")["text"] not in ("", "Smiht"), "the next error")
        time.sleep(0.3)
        shot("4-skip.png", s)
    finally:
        demo.terminate()
    print("Screenshots of the demo window:")
    for path in shots:
        print("  " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
