"""The launcher's window as it opens: frame, place and size, the three
controls front to back, the focus, and the splash bitmap on the screen, pixel
for pixel. One case per screen resolution; the 120-dpi case runs in a Wine
prefix of its own whose LogPixels is 120."""

import sys

from PIL import Image, ImageChops

import driver
from driver import check

TWIPS_PER_INCH = 1440

# The window's client rectangle and the controls, front to back, in twips:
# (caption, left, top, width, height). At 96 dpi the client area is at (2, 19)
# on the screen and 797 x 553 pixels; "Exit" is at (544, 320, 81 x 33),
# "Install" at (544, 280, 81 x 33), the picture box at (0, 0, 801 x 553).
CLIENT = (30, 285, 11955, 8295)
CONTROLS = [
    ("Exit", 8160, 4800, 1215, 495),
    ("Install", 8160, 4200, 1215, 495),
    (None, 0, 0, 12015, 8295),  # Picture1
]


def near(pixels, twips, dpi):
    """Pixels within one of the exact twips-to-pixels value (at 96 dpi every
    value here is whole, so it must be met exactly)."""
    return all(abs(p - t * dpi / TWIPS_PER_INCH) < 1 for p, t in zip(pixels, twips))


def check_frame(session, launcher, w, dpi):
    check(w["caption"] == "Zorv Setup", f"caption {w['caption']!r}")
    check(near(w["client"], CLIENT, dpi),
          f"client area at {w['client']} on the screen, not {CLIENT} twips at {dpi} dpi")
    check(w["exStyle"] & driver.WS_EX_TOOLWINDOW, f"no tool-window frame: exstyle {w['exStyle']:#x}")
    check(w["style"] & driver.WS_CAPTION == driver.WS_CAPTION, f"no caption bar: {w['style']:#x}")
    for bit, name in ((driver.WS_THICKFRAME, "a sizing frame"),
                      (driver.WS_MAXIMIZEBOX, "a maximise box"),
                      (driver.WS_MINIMIZEBOX, "a minimise box")):
        check(not w["style"] & bit, f"the window has {name}: style {w['style']:#x}")
    check(not w["exStyle"] & driver.WS_EX_APPWINDOW, "WS_EX_APPWINDOW forces a taskbar button")
    check(not w["menu"], "the window has a menu")
    check(w["visible"] and w["enabled"], "the window is hidden or disabled")
    # What Wine tells the X side about the taskbar.
    x_windows = driver.x_windows(launcher.process.pid, "Zorv Setup")
    check(len(x_windows) == 1, f"{len(x_windows)} X windows named \"Zorv Setup\"")
    state = driver.x_property(x_windows[0], "_NET_WM_STATE")
    check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"the X window is not marked skip-taskbar: {state}")


def check_controls(w, dpi):
    children = w["children"]
    for child, (caption, *twips) in zip(children, CONTROLS):
        name = caption or "Picture1"
        if caption is None:
            check(child["class"].lower() != "button" and child["text"] == "",
                  f"the back-most control is {child['class']} {child['text']!r}, not a picture box")
        else:
            check(child["class"].lower() == "button" and child["text"] == caption,
                  f"expected the button {caption!r}, found {child['class']} {child['text']!r}")
            check(child["style"] & driver.BS_TYPEMASK == driver.BS_PUSHBUTTON,
                  f"{name} is not a plain push button (not default): style {child['style']:#x}")
        check(near(child["rect"], twips, dpi),
              f"{name} at {child['rect']} in the client area, not {twips} twips at {dpi} dpi")
        check(child["visible"] and child["enabled"], f"{name} is hidden or disabled")
    check(driver.focus_name(w) == "Picture1",
          f"the focus is on {driver.focus_name(w)!r} at start-up, not on the picture box")


def expected_client(session, w):
    """The client area as it must look where no button covers it: the splash
    bitmap at the picture box's top-left corner, one pixel to one, and the
    picture box's background (the window background colour) around it."""
    left, top, width, height = w["client"]
    box = driver.picture_box(w)
    background = tuple(session.probe.ask("syscolor", driver.COLOR_WINDOW))
    image = Image.new("RGB", (width, height), background)
    image.paste(driver.read_splash(session.args.splash),
                (box["client"][0] - left, box["client"][1] - top))
    return image


def button_boxes(w):
    return [(x, y, x + cw, y + ch) for c in w["children"] if c["class"].lower() == "button"
            for x, y, cw, ch in [c["rect"]]]


def check_pixels(session, w):
    left, top, width, height = w["client"]
    expected = expected_client(session, w)
    buttons = button_boxes(w)
    shown = {}

    def differences():
        shot = driver.screenshot().crop((left, top, left + width, top + height))
        diff = ImageChops.difference(shot, expected)
        for b in buttons:
            diff.paste((0, 0, 0), b)
        shown.update(shot=shot, box=diff.getbbox(), diff=diff)
        return shown["box"] is None

    try:
        driver.wait_for(differences, "the client area to show the splash bitmap", seconds=10,
                        interval=0.2)
    except driver.Failure:
        mask = shown["diff"].convert("L").point(lambda v: 255 if v else 0)
        count = sum(mask.histogram()[1:])
        saved = session.save(shown["shot"], "client.png")
        raise driver.Failure(f"{count} pixels of the client area outside the buttons differ from "
                             f"the splash bitmap, within {shown['box']}; screenshot: {saved}")
    # The buttons are drawn in front of the picture, not painted over by it.
    for b in buttons:
        diff = ImageChops.difference(shown["shot"].crop(b), expected.crop(b)).convert("L")
        same = diff.histogram()[0]
        check(same < 0.5 * (b[2] - b[0]) * (b[3] - b[1]),
              f"the button at {b} shows the splash bitmap ({same} pixels as the bitmap)")


def opens(session, dpi):
    launcher = session.start()
    w = launcher.wait_window()
    check_frame(session, launcher, w, dpi)
    check_controls(w, dpi)
    check_pixels(session, w)
    check(launcher.running(), "Setup.exe ended by itself")


CASES = {
    "96dpi": lambda session: opens(session, 96),
    "120dpi": lambda session: opens(session, 120),
}

if __name__ == "__main__":
    sys.exit(driver.run(CASES))
