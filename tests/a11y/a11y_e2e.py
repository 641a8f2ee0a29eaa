#!/usr/bin/python3
"""A screen reader's view of the own edit controls, through AT-SPI.

Runs under a virtual display and a private D-Bus session:

    xvfb-run -a dbus-run-session -- a11y_e2e.py DEMO EDIT_EXAMPLES DICTIONARIES_DIR

The AT-SPI bus and registry start on demand inside that session. With Qt's
accessibility switched on, the script reads the demo's memo and edits the
way a screen reader does (role, states, text, caret), types into the memo
and follows the change through the text and caret events, edits the memo
through the editable-text interface, and checks that the password edit of
edit-examples is a password field that never hands out its clear text.

Every wait polls with a timeout: the machine may be slow and busy.
"""
import os
import subprocess
import sys
import tempfile
import time

os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
os.environ.pop("QT_QPA_PLATFORM", None)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
from demo_driver import Demo, full_ids, ini  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_checks import check, summary  # noqa: E402

DEMO, EDIT_EXAMPLES, DICTS = sys.argv[1], sys.argv[2], sys.argv[3]
EVENTS = []


def pump(seconds=0.0):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.time() >= deadline:
            return
        time.sleep(0.02)


def poll(predicate, what, timeout=15):
    deadline = time.time() + timeout
    while True:
        pump()
        try:
            value = predicate()
        except Exception:  # the tree may be changing under us
            value = None
        if value:
            return value
        if time.time() > deadline:
            check(False, "timed out waiting for " + what)
            return None
        time.sleep(0.1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    return node.queryText().getText(0, -1)


def editable_fields(app):
    return [n for n in descendants(app)
            if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)]


def on_event(event):
    EVENTS.append((event.type, event.source, event.detail1, event.any_data))


def click_on(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def run_demo(workdir):
    en_us = os.path.join(DICTS, "en_US.oxt")
    config = os.path.join(workdir, "config.ini")
    with open(config, "wb") as f:
        f.write(ini([en_us], full_ids(en_us)))
    demo = Demo(DEMO, workdir, config, on_timeout=lambda what: check(False, what))
    try:
        s = demo.state()
        app = poll(lambda: application(os.path.basename(DEMO)), "the demo on the AT-SPI bus")
        if not app:
            return
        fields = poll(lambda: [f for f in editable_fields(app) if f.getRole() == pyatspi.ROLE_TEXT]
                      if len(editable_fields(app)) >= 3 else None, "the demo's three edits")
        if not fields:
            return
        memos = [f for f in fields if f.getState().contains(pyatspi.STATE_MULTI_LINE)]
        edits = [f for f in fields if not f.getState().contains(pyatspi.STATE_MULTI_LINE)]
        if not check(len(memos) == 1 and len(edits) >= 2, "one memo and two edits: %d, %d" % (len(memos), len(edits))):
            return
        memo = memos[0]
        check(memo.getState().contains(pyatspi.STATE_EDITABLE), "the memo is editable")
        check(text_of(memo) == demo.find(s, "XQZMemo1")["text"], "the memo's text reads as shown")
        shown = sorted(demo.find(s, name)["text"] for name in ("XQZEdit1", "XQZEdit2"))
        read = sorted(text_of(e) for e in edits[:2])
        check(read == shown, "the edits' texts read as shown: %s / %s" % (read, shown))

        # Typing at the end of the memo: the text, the caret and the events follow.
        demo.click(s, "XQZMemo1")
        poll(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED), "the memo's focus")
        subprocess.run(["xdotool", "key", "ctrl+End"], check=True)
        length = memo.queryText().characterCount
        poll(lambda: memo.queryText().caretOffset == length, "the caret at the memo's end")
        del EVENTS[:]
        subprocess.run(["xdotool", "type", "--delay", "40", " Zebra"], check=True)
        poll(lambda: text_of(memo).endswith(" Zebra"), "the typed word in the memo's text")
        check(memo.queryText().caretOffset == length + 6,
              "the caret follows the typing: %d" % memo.queryText().caretOffset)
        pump(0.5)
        inserted = "".join(e[3] for e in EVENTS if e[0].startswith("object:text-changed:insert") and e[1] == memo)
        check(inserted == " Zebra", "text-inserted events carry the typed text: %r" % inserted)
        carets = [e[2] for e in EVENTS if e[0].startswith("object:text-caret-moved") and e[1] == memo]
        check(carets and carets[-1] == length + 6, "caret-moved events follow the typing: %s" % carets)

        # Selecting with the keyboard reports the selection.
        subprocess.run(["xdotool", "key", "shift+ctrl+Left"], check=True)
        sel = poll(lambda: memo.queryText().getNSelections() == 1 and memo.queryText().getSelection(0),
                   "the selection")
        if sel:
            start, end = tuple(sel)
            check(end == length + 6 and memo.queryText().getText(start, end).strip() == "Zebra",
                  "the selection is the word: %s" % (tuple(sel),))

        # An assistive tool edits through the editable-text interface: the
        # control shows it and Ctrl+Z takes it back.
        memo.queryEditableText().insertText(0, "AT ", 3)
        poll(lambda: demo.find(demo.state(), "XQZMemo1")["text"].startswith("AT "), "the inserted text in the memo")
        subprocess.run(["xdotool", "key", "ctrl+z"], check=True)
        poll(lambda: not text_of(memo).startswith("AT "), "undo of the inserted text")
    finally:
        demo.terminate()


def run_password(workdir):
    proc = subprocess.Popen([EDIT_EXAMPLES], stderr=open(os.path.join(workdir, "stderr.txt"), "w"))
    try:
        app = poll(lambda: application(os.path.basename(EDIT_EXAMPLES)), "edit-examples on the AT-SPI bus")
        if not app:
            return
        fields = poll(lambda: editable_fields(app) if len(editable_fields(app)) >= 4 else None,
                      "the four edits of edit-examples")
        if not fields:
            return
        passwords = [f for f in fields if f.getRole() == pyatspi.ROLE_PASSWORD_TEXT]
        if not check(len(passwords) == 1, "one password field: %s" % [f.getRoleName() for f in fields]):
            return
        password = passwords[0]
        check(password.name == "Password:", "the password field is named by its label: %r" % password.name)
        shown = text_of(password)
        check("pasword" not in shown and len(shown) == 7, "the password's text stays hidden: %r" % shown)
        check(text_of(fields[0]) == "This sentense has two mistaks in it", "the spelled edit reads its text")
        check(fields[0].name == "Live spelling:", "the spelled edit is named by its label: %r" % fields[0].name)

        click_on(password)
        poll(lambda: password.getState().contains(pyatspi.STATE_FOCUSED), "the password field's focus")
        subprocess.run(["xdotool", "key", "End"], check=True)
        del EVENTS[:]
        subprocess.run(["xdotool", "type", "--delay", "40", "xyz"], check=True)
        poll(lambda: password.queryText().characterCount == 10, "three more password characters")
        pump(0.5)
        leaked = [e for e in EVENTS if e[1] == password and isinstance(e[3], str)
                  and any(c in e[3] for c in "xyzpasword")]
        check(not leaked, "no event hands out the password: %s" % leaked)
        check("xyz" not in text_of(password), "the typed password stays hidden")
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed:insert", "object:text-changed:delete",
                                           "object:text-caret-moved")
    for run in (run_demo, run_password):
        with tempfile.TemporaryDirectory() as workdir:
            try:
                run(workdir)
            except Exception as e:  # report and go on with the next run
                check(False, "%s raised %r" % (run.__name__, e))
    return summary("a11y end-to-end: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
