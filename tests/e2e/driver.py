"""Helpers of the end-to-end tests: run the real Setup.exe under Wine on the X
display, look at it through the probe program, drive it with real pointer
clicks and key presses (xdotool), and take screenshots.

Every test script is a table of cases, run one case per process:

    script.py CASE --setup Setup.exe --main main.exe --probe probe.exe
              --splash splash.bmp --work DIR

in the Wine prefix that WINEPREFIX names, on the X display that DISPLAY names.

Each case gets a Session: a fresh work folder holding the folder that Setup.exe
is copied into ("app") and another, empty one ("elsewhere") that is the
launcher's current folder unless the case says otherwise. Whatever a session
starts, it ends by process id, also when the case fails. Every wait is for a
condition, with a deadline.
"""

import argparse
import json
import os
import queue
import re
import shutil
import struct
import subprocess
import sys
import threading
import time
import traceback

from PIL import Image, ImageGrab

CAPTION = "Zorv Setup"

# Window styles (winuser.h).
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_THICKFRAME = 0x00040000
WS_CAPTION = 0x00C00000
WS_EX_TOOLWINDOW = 0x00000080
WS_EX_APPWINDOW = 0x00040000
BS_TYPEMASK = 0x0000000F
BS_PUSHBUTTON = 0x00000000
COLOR_WINDOW = 5

# A skipped case (ctest's SKIP_RETURN_CODE).
SKIPPED = 77

# Wine needs some time for a start and about 2 s to end a process that had
# windows; these deadlines leave a wide margin on a loaded machine.
START_SECONDS = 30
END_SECONDS = 20
EFFECT_SECONDS = 15


class Failure(Exception):
    """A check of a case failed."""


class Skip(Exception):
    """A case cannot run here."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, what, seconds=EFFECT_SECONDS, interval=0.05):
    """Polls condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited {seconds} s in vain for {what}")
        time.sleep(interval)


def windows_path(path):
    """The Windows name of a file of this machine: Wine's drive Z: is the root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# --- the X display ----------------------------------------------------------


def xdotool(*words):
    subprocess.run(["xdotool", *[str(w) for w in words]], check=True, timeout=10)


def point_at(x, y):
    """Moves the pointer; keys go to the window under it."""
    xdotool("mousemove", x, y)


def click(x, y):
    """A real left click at a point of the screen, the pointer moved there first."""
    xdotool("mousemove", x, y, "click", 1)


def press(*keys):
    """Real key presses, one after the other (xdotool names: Return, alt+F4, ...)."""
    xdotool("key", "--delay", 30, *keys)


def screenshot():
    """The whole screen, as RGB."""
    return ImageGrab.grab(xdisplay=None).convert("RGB")


def x_windows(pid, name):
    """The viewable top-level X windows named `name` that Wine shows for a
    process (by its Unix process id), as X window ids. A window that Windows
    calls visible may not be mapped on the X side yet, and a click on it then
    is lost."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                            f"^{name}$"], capture_output=True, text=True, timeout=10)
    return found.stdout.split()


def x_property(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True,
                          check=True, timeout=10).stdout


# --- the window description's splash bitmap ----------------------------------


def read_splash(path):
    """The splash bitmap file as an image; its rows are stored bottom-up."""
    data = open(path, "rb").read()
    (magic, size, _, _, offset, header, width, height, planes, bits,
     compression) = struct.unpack_from("<2sIHHIIiiHHI", data)
    check(magic == b"BM" and size == len(data) and header == 40 and planes == 1 and bits == 24
          and compression == 0 and height > 0 and width * 3 % 4 == 0,
          f"{path} is not an uncompressed bottom-up 24-bit bitmap file without row fill")
    rows = data[offset:offset + width * 3 * height]
    # Raw BGR rows; orientation -1 reads the last row first.
    return Image.frombytes("RGB", (width, height), rows, "raw", "BGR", 0, -1)


# --- the probe -----------------------------------------------------------------


class Probe:
    """The probe program, running in the launcher's Wine prefix: one command a
    line in, one line of JSON out."""

    def __init__(self, exe, log):
        self.process = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def ask(self, *fields):
        self.process.stdin.write("\t".join(str(f) for f in fields) + "\n")
        self.process.stdin.flush()
        try:
            line = self.lines.get(timeout=START_SECONDS)
        except queue.Empty:
            raise Failure(f"the probe did not answer {fields[0]}") from None
        if line is None:
            raise Failure("the probe ended")
        answer = json.loads(line)
        if isinstance(answer, dict) and "error" in answer:
            raise Failure(f"the probe: {answer['error']}")
        return answer

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


# --- a launcher run --------------------------------------------------------------


class Launcher:
    """One run of Setup.exe, seen through the probe."""

    def __init__(self, session, process, image):
        self.session = session
        self.process = process
        self.image = image

    def window(self):
        """The probe's view of the window "Zorv Setup", or None."""
        return self.session.probe.ask("window", CAPTION, self.image)

    def wait_window(self):
        """Waits until the window is shown with its three controls and, once
        start-up is over, the focus on one of them (for a moment at start-up
        Wine has it on the window itself)."""
        def shown():
            check(self.process.poll() is None,
                  f"Setup.exe ended (exit code {self.process.returncode}) before its window showed")
            w = self.window()
            ready = (w and w["visible"] and len(w["children"]) == 3 and focus_name(w) is not None
                     and x_windows(self.process.pid, CAPTION))
            return w if ready else None
        return wait_for(shown, "the window \"Zorv Setup\" with three controls and the focus on "
                        "one of them", START_SECONDS)

    def message_boxes(self):
        return self.session.probe.ask("boxes", self.image)

    def wait_message_box(self):
        """Waits until one message box is up, with its one button, in front
        and mapped on the X side, and returns it."""
        def up():
            boxes = [b for b in self.message_boxes() if b["visible"]]
            if len(boxes) != 1 or len([b for b in boxes[0]["buttons"] if b["visible"]]) != 1:
                return None
            w = self.window()
            mapped = len(x_windows(self.process.pid, CAPTION)) == 2
            return boxes[0] if w and w["foreground"] == boxes[0]["hwnd"] and mapped else None
        return wait_for(up, "a message box with one button in front of the launcher")

    def running(self):
        return self.process.poll() is None

    def wait_end(self, seconds=END_SECONDS, while_ending=None):
        """Waits for the process to end; while_ending() runs on every poll."""
        def ended():
            if while_ending is not None and self.running():
                while_ending()
            return not self.running()
        wait_for(ended, "Setup.exe to end", seconds, interval=0.1)
        return self.process.returncode


def client_point(window, x, y):
    """A point of the window's client area, on the screen."""
    return window["client"][0] + x, window["client"][1] + y


def centre_of(window, child):
    x, y, w, h = child["rect"]
    return client_point(window, x + w // 2, y + h // 2)


def child_by_text(window, text):
    matches = [c for c in window["children"] if c["text"] == text]
    check(len(matches) == 1, f"expected one control captioned {text!r}, found {len(matches)}")
    return matches[0]


def picture_box(window):
    matches = [c for c in window["children"] if c["class"].lower() != "button"]
    check(len(matches) == 1, f"expected one control that is not a button, found {len(matches)}")
    return matches[0]


def focus_name(window):
    """The caption of the button that has the focus, "Picture1" for the
    picture box, or None when the focus is on none of the window's controls."""
    for child in window["children"]:
        if child["hwnd"] == window["focus"]:
            return child["text"] if child["class"].lower() == "button" else "Picture1"
    return None


def lasting_look(window):
    """What a click on "Install" must leave unchanged."""
    keep = ("caption", "rect", "client", "style", "exStyle", "visible", "enabled")
    children = [{k: c[k] for k in ("hwnd", "class", "text", "rect", "style", "visible", "enabled")}
                for c in window["children"]]
    return {**{k: window[k] for k in keep}, "children": children}


class Session:
    """A case's folders, its probe and everything it starts."""

    def __init__(self, args):
        self.args = args
        self.work = args.work
        shutil.rmtree(self.work, ignore_errors=True)
        self.app = os.path.join(self.work, "app")
        self.elsewhere = os.path.join(self.work, "elsewhere")
        os.makedirs(self.app)
        os.makedirs(self.elsewhere)
        self.log = os.path.join(self.work, "main.log")
        shutil.copy(args.setup, os.path.join(self.app, "Setup.exe"))
        self.launchers = []
        # Wine's own messages go to a file: a pipe could be held open by the
        # prefix's services after the programs that started them end.
        self.wine_log = open(os.path.join(self.work, "wine.log"), "a")
        self.probe = Probe(args.probe, self.wine_log)

    def put_main(self, folder=None):
        """The tests' main.exe, beside Setup.exe unless another folder is named."""
        shutil.copy(self.args.main, os.path.join(folder or self.app, "main.exe"))

    def put_text_main(self, folder=None):
        """A "main.exe" that is a text file, which the system refuses to start."""
        with open(os.path.join(folder or self.app, "main.exe"), "w") as f:
            f.write("This is not a program.\n")

    def start(self):
        """Starts Setup.exe with `elsewhere` as its current folder."""
        env = dict(os.environ, ZORV_E2E_LOG=windows_path(self.log), ZORV_E2E_MAIN_SECONDS="30")
        exe = os.path.join(self.app, "Setup.exe")
        process = subprocess.Popen(["wine", exe], cwd=self.elsewhere, env=env,
                                   stdin=subprocess.DEVNULL, stdout=self.wine_log,
                                   stderr=self.wine_log)
        launcher = Launcher(self, process, windows_path(exe))
        self.launchers.append(launcher)
        return launcher

    def starts(self):
        """The starts of main.exe so far: (Windows process id, show state) each."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [tuple(line.split()) for line in f.read().splitlines() if line]

    def wait_starts(self, count):
        def enough():
            starts = self.starts()
            return starts if len(starts) >= count else None
        return wait_for(enough, f"{count} start(s) of main.exe in its log")

    def main_windows(self):
        return self.probe.ask("windows", "ZorvE2eMain")

    def save(self, image, name):
        path = os.path.join(self.work, name)
        image.save(path)
        return path

    def close(self):
        for pid, _ in self.starts():
            try:
                self.probe.ask("kill", pid)
            except Failure:
                break  # the probe is gone; main.exe ends by itself in 30 s
        for launcher in self.launchers:
            if launcher.running():
                launcher.process.kill()
            launcher.process.wait()
        self.probe.close()
        self.wine_log.close()


def run(cases):
    """Runs the case that the command line names."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    for option in ("setup", "main", "probe", "splash", "work"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    if not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY"):
        print("needs WINEPREFIX and DISPLAY (ctest sets the first, xvfb-run the second)")
        return 2

    started = time.monotonic()
    session = Session(args)
    try:
        cases[args.case](session)
        result, verdict = 0, "passed"
    except Skip as skip:
        result, verdict = SKIPPED, f"skipped: {skip}"
    except Failure as failure:
        result, verdict = 1, f"FAILED: {failure}"
    except Exception:
        traceback.print_exc()
        result, verdict = 1, "FAILED with an error"
    finally:
        session.close()
    print(f"{args.case}: {verdict} ({time.monotonic() - started:.1f} s)")
    return result


if __name__ == "__main__":
    sys.exit("run the test scripts, not the driver")
