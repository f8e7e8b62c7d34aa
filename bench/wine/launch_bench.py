"""Launch benchmark: Setup.exe against bare.exe, the same window written
straight against Win32, side by side under Wine in an Xvfb of its own.

    /usr/bin/python3 bench/wine/launch_bench.py [--build DIR] [--runs N]

DIR is a build tree of scripts/build.sh (build/ unless told). For each
program, in interleaved runs after a warm-up:

  - time to splash: from the start of `wine <program>` until the screen shows
    the splash bitmap in the window's client area (polled with XGetImage);
  - memory once shown: VmRSS and Pss of the program's process, half a second
    after the splash showed;
  - the executable's size.

It prints the medians and Setup.exe's ratio to bare.exe. Wine runs in a
prefix of its own, DIR/bench-prefix (made the first time), with its server
kept up for the whole run so that every start finds it warm.
"""

import argparse
import ctypes
import os
import statistics
import struct
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The window's client area on the screen at 96 dpi, and where in it the two
# buttons lie (rows 280 to 352): the rows above and below them are compared.
CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H = 2, 19, 797, 553
COMPARED_ROWS = [range(0, 280), range(353, CLIENT_H)]
SETTLE_SECONDS = 0.5
DEADLINE_SECONDS = 30


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads a rectangle of the X screen, fast enough to poll."""

    Z_PIXMAP = 2
    # Red, green and blue only: the pad byte of every 32-bit pixel reads 0.
    COLOUR_PLANES = 0x00FFFFFF

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open the X display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixels(self, x, y, width, height):
        """The rectangle as rows of blue, green, red, 0 bytes, top down, in one run."""
        image = self.x.XGetImage(self.display, self.root, x, y, width, height,
                                 self.COLOUR_PLANES, self.Z_PIXMAP)
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.bytes_per_line != width * 4:
                sys.exit(f"the screen's rows are {info.bytes_per_line} bytes of "
                         f"{info.bits_per_pixel}-bit pixels; rows of 32-bit pixels are read")
            return ctypes.string_at(info.data, info.bytes_per_line * height)
        finally:
            self.x.XDestroyImage(image)


def splash_pixels(path):
    """The client area as it must show, in the form Screen.pixels gives it.
    The bitmap's rows are stored bottom-up, three bytes a pixel."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    out = bytearray(CLIENT_W * CLIENT_H * 4)
    for y in range(CLIENT_H):
        row = data[offset + (height - 1 - y) * width * 3:][:CLIENT_W * 3]
        line = memoryview(out)[y * CLIENT_W * 4:(y + 1) * CLIENT_W * 4]
        for colour in range(3):
            line[colour::4] = row[colour::3]
    return bytes(out)


class Run:
    def __init__(self, seconds, rss, pss):
        self.seconds, self.rss, self.pss = seconds, rss, pss


def memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    with open(f"/proc/{pid}/smaps_rollup") as f:
        pss = next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
    return rss, pss


def shows_splash(screen, expected):
    shown = screen.pixels(CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H)
    row = CLIENT_W * 4
    return all(shown[span.start * row:span.stop * row] == expected[span.start * row:span.stop * row]
               for span in COMPARED_ROWS)


def launch(exe, screen, expected, env):
    started = time.perf_counter()
    process = subprocess.Popen(["wine", exe], cwd=os.path.dirname(exe), env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while not shows_splash(screen, expected):
            if process.poll() is not None:
                sys.exit(f"{exe} ended (exit code {process.returncode}) before it showed the splash")
            if time.perf_counter() - started > DEADLINE_SECONDS:
                sys.exit(f"{exe} did not show the splash within {DEADLINE_SECONDS} s")
        seconds = time.perf_counter() - started
        time.sleep(SETTLE_SECONDS)
        rss, pss = memory_kib(process.pid)
    finally:
        process.kill()
        process.wait()
    # The window goes with the process's X connection; wait for it to go.
    deadline = time.perf_counter() + DEADLINE_SECONDS
    while shows_splash(screen, expected):
        if time.perf_counter() > deadline:
            sys.exit(f"the window of {exe} stayed on the screen")
        time.sleep(0.01)
    return Run(seconds, rss, pss)


def start_xvfb():
    """An Xvfb on a free display, which it picks and reports itself."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        xvfb.wait()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--warmup", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {
        "Setup.exe": os.path.join(build, "windows", "launcher", "Setup.exe"),
        "bare.exe": os.path.join(build, "windows", "bench", "wine", "bare.exe"),
    }
    for path in programs.values():
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build first (scripts/build.sh)")

    xvfb, display = start_xvfb()
    prefix = os.path.join(build, "bench-prefix")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEARCH="win32",
               WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)
    server = None
    try:
        # A server left from another display would keep that display's desktop.
        subprocess.run(["wineserver", "-k"], env=env, check=False, stderr=subprocess.DEVNULL)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            subprocess.run(["bash", os.path.join(ROOT, "tests", "support", "new-wine-prefix.sh"),
                            prefix], env=env, check=True)
            subprocess.run(["wineserver", "-k"], env=env, check=False)
        server = subprocess.Popen(["wineserver", "-f", "-p"], env=env)
        screen = Screen(display)
        expected = splash_pixels(os.path.join(ROOT, "assets", "splash.bmp"))
        runs = {name: [] for name in programs}
        order = list(programs)
        for i in range(args.warmup + args.runs):
            # Interleaved, and each program first every other time.
            for name in order if i % 2 == 0 else reversed(order):
                run = launch(programs[name], screen, expected, env)
                if i >= args.warmup:
                    runs[name].append(run)
        report(programs, runs)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        if server is not None:
            server.wait()
        xvfb.kill()
        xvfb.wait()


def report(programs, runs):
    figures = {}
    for name, path in programs.items():
        rs = runs[name]
        figures[name] = {
            "time to splash (ms)": statistics.median(r.seconds for r in rs) * 1000,
            "VmRSS once shown (KiB)": statistics.median(r.rss for r in rs),
            "Pss once shown (KiB)": statistics.median(r.pss for r in rs),
            "file size (bytes)": os.path.getsize(path),
        }
    n = len(runs["Setup.exe"])
    print(f"medians of {n} interleaved runs each, Wine {wine_version()}")
    print(f"{'':26}{'Setup.exe':>12}{'bare.exe':>12}{'ratio':>8}")
    for key in figures["Setup.exe"]:
        setup, bare = figures["Setup.exe"][key], figures["bare.exe"][key]
        print(f"{key:26}{setup:12.1f}{bare:12.1f}{setup / bare:8.3f}")
    spread = sorted(r.seconds * 1000 for r in runs["Setup.exe"])
    print(f"Setup.exe time to splash, quartiles: {spread[n // 4]:.1f} / {spread[n // 2]:.1f} / "
          f"{spread[3 * n // 4]:.1f} ms")


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()


if __name__ == "__main__":
    main()
