#!/usr/bin/env python3
"""Pasting from an X clipboard without owner, in real windows.

Runs under a fresh virtual display (xvfb-run -a), where nothing has ever been
copied: the clipboard and the primary selection have no owner. Qt's document
editors crash when they paste from such a clipboard; the standard-edit
adapter drops those pastes. Every edit of standard-edits, edit-examples and
memo-edit gets Ctrl+V, Shift+Insert and a middle click; the program must live
and every text stay as it was. Then text is put on the clipboard and Ctrl+V
must paste it (the guard lets a real paste through).

    empty_clipboard_e2e.py BIN_DIR
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
from demo_driver import Program  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_checks import check, run_each  # noqa: E402

BIN = sys.argv[1]


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def texts(state, names):
    return {n: Program.find(state, n)["text"] for n in names}


def center(state, name):
    x, y, w, h = Program.find(state, name)["rect"]
    return x + min(w // 2, 60), y + h // 2


def paste_everywhere(program, names):
    """Every paste request into every named edit; the program must live and the texts stay."""
    s = program.state()
    before = texts(s, names)
    for name in names:
        x, y = center(s, name)
        xdotool("mousemove", x, y, "click", 1)
        program.wait_for(lambda st: program.find(st, name)["focus"], name + "'s focus")
        xdotool("key", "ctrl+v")
        xdotool("key", "shift+Insert")
        xdotool("click", 2)
        time.sleep(0.2)
        if not check(program.proc.poll() is None, "%s lives after the pastes into %s (exit %s): %s"
                     % (program.name, name, program.proc.returncode, program.stderr())):
            return False
    after = texts(program.state(), names)
    check(after == before, "%s: the texts are unchanged: %r -> %r" % (program.name, before, after))
    return True


def start(workdir, name, *args):
    program = Program([os.path.join(BIN, name)] + list(args), workdir, "EditExamples"
                      if name == "edit-examples" else "StandardEdits" if name == "standard-edits" else "Memo",
                      on_timeout=lambda what: check(False, what))
    program.name = name
    return program


def finish(program):
    code = program.terminate()
    check(code == 0, "%s closes normally on SIGTERM (exit %s): %s" % (program.name, code, program.stderr()))


def run_standard_edits(workdir):
    program = start(workdir, "standard-edits")
    try:
        if not paste_everywhere(program, ["LineEdit", "PlainTextEdit"]):
            return
        # With an owner, the paste goes through.
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(b"Pasted")
        owner.stdin.close()
        try:
            time.sleep(0.3)
            s = program.state()
            x, y = center(s, "PlainTextEdit")
            xdotool("mousemove", x, y, "click", 1)
            xdotool("key", "ctrl+Home", "ctrl+v")
            program.wait_for(lambda st: program.find(st, "PlainTextEdit")["text"].startswith("PastedThe quick"),
                             "the clipboard's text pasted")
        finally:
            owner.terminate()
            owner.wait()
    finally:
        finish(program)


def run_edit_examples(workdir):
    program = start(workdir, "edit-examples")
    try:
        paste_everywhere(program, ["SpellEdit", "PasswordEdit", "CueEdit", "CompleteEdit"])
    finally:
        finish(program)


def run_memo_edit(workdir):
    path = os.path.join(workdir, "memo.txt")
    original = b"A memo with a mistkae\r\nand a second line\r\n"
    with open(path, "wb") as f:
        f.write(original)
    program = start(workdir, "memo-edit", path)
    try:
        paste_everywhere(program, ["Memo"])
        xdotool("key", "ctrl+s")
        time.sleep(0.3)
    finally:
        finish(program)
    with open(path, "rb") as f:
        check(f.read() == original, "memo-edit saves the file unchanged")


def main():
    return run_each((run_standard_edits, run_edit_examples, run_memo_edit))


if __name__ == "__main__":
    sys.exit(main())
