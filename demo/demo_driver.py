"""Driving xqzspell-demo from a script: start it with a state file, read its
widgets back (SIGUSR1 makes it write them), click them with xdotool, and
count the wavy underline's red on the screen with ImageMagick's import.
Used by scripts/demo and by the end-to-end test.
"""
import json
import os
import re
import signal
import subprocess
import time
import zipfile


def full_ids(package):
    """The full ids (package id, "::", dictionary name) of a package's spelling dictionaries."""
    with zipfile.ZipFile(package) as z:
        names = {n.lower(): n for n in z.namelist()}
        description = z.read(names["description.xml"]).decode("utf-8")
        package_id = re.search(r'<identifier\s+value="([^"]+)"', description).group(1)
        xcu = next(n for n in z.namelist() if n.lower().endswith(".xcu"))
        text = z.read(xcu).decode("utf-8")
    ids = []
    for node, body in re.findall(r'<node oor:name="([^"]+)" oor:op="fuse">(.*?)</node>', text, re.S):
        if "DICT_SPELL" in body:
            ids.append(package_id + "::" + node)
    return ids


def ini(files, dicts):
    """A configuration in the checker's own form: UTF-8 with BOM, CR LF, quoted keys."""
    lines = ["[Files]"] + ['"%s"=1' % f for f in files] + ["", "[Dictionaries]"] + ['"%s"=1' % d for d in dicts]
    return ("\ufeff" + "\r\n".join(lines) + "\r\n").encode("utf-8")


def x_display_env():
    """The caller's environment with the program put on the X display that the
    script drives, whatever platform the caller chose (a CI may export
    QT_QPA_PLATFORM=offscreen, and then no window would reach the display)."""
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "xcb"
    env.pop("WAYLAND_DISPLAY", None)
    return env


class Program:
    """A program started with --state-file under the X display the script
    drives (the demo, or one of the example programs)."""

    def __init__(self, command, workdir, ready_name, on_timeout=None):
        self.state_file = os.path.join(workdir, "state.json")
        self.stderr_file = open(os.path.join(workdir, "stderr.txt"), "w+")
        self.on_timeout = on_timeout
        # A snapshot left from an earlier run would be taken for this one's
        # first, before the program is ready for signals.
        if os.path.exists(self.state_file):
            os.remove(self.state_file)
        self.proc = subprocess.Popen(list(command) + ["--state-file", self.state_file],
                                     stderr=self.stderr_file, env=x_display_env())
        self.wait_for(lambda s: self.find(s, ready_name), "the main window", first=True)

    def state(self, first=False):
        if not first:
            try:
                os.remove(self.state_file)
            except FileNotFoundError:
                pass
            self.proc.send_signal(signal.SIGUSR1)
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("the demo ended early with %s" % self.proc.returncode)
            try:
                with open(self.state_file) as f:
                    return json.load(f)
            except (FileNotFoundError, json.JSONDecodeError):
                time.sleep(0.01)
        raise RuntimeError("no state file")

    @staticmethod
    def find(state, name):
        return next((w for w in state if w["name"] == name), None)

    def wait_for(self, predicate, what, timeout=15, first=False):
        deadline = time.time() + timeout
        while True:
            s = self.state(first=first)
            first = False
            if predicate(s):
                return s
            if time.time() > deadline:
                if self.on_timeout:
                    self.on_timeout("timed out waiting for " + what)
                    return s
                raise RuntimeError("timed out waiting for " + what)
            time.sleep(0.1)

    def click(self, state, name):
        x, y, w, h = self.find(state, name)["rect"]
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)

    def terminate(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read()


class Demo(Program):
    def __init__(self, executable, workdir, config, on_timeout=None):
        super().__init__([executable, "--config", config], workdir, "MainForm", on_timeout)


def red_pixels(rect):
    """Pixels of the wavy underline's red inside rect [x, y, w, h] on the screen."""
    x, y, w, h = rect
    ppm = subprocess.run(["import", "-silent", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                          "-depth", "8", "ppm:-"], check=True, stdout=subprocess.PIPE).stdout
    # P6 header: magic, width, height, maxval, then RGB bytes.
    parts = ppm.split(b"\n", 3) if ppm.startswith(b"P6\n") else None
    data = parts[3] if parts else ppm[-w * h * 3:]
    return sum(1 for i in range(0, len(data) - 2, 3)
               if data[i] > 200 and data[i + 1] < 80 and data[i + 2] < 80)


def screenshot(rect, path):
    """Saves the screen area rect [x, y, w, h] as a PNG."""
    x, y, w, h = rect
    subprocess.run(["import", "-silent", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), path], check=True)
