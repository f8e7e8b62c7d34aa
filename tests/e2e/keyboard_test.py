"""The launcher driven by real key presses, the pointer over its window (keys
go to the window under the pointer here). The focus starts on the picture box;
Tab and Shift+Tab move it along Picture1, "Install", "Exit"; Enter or Space
clicks the button that has the focus. With the focus on the picture box,
neither Enter nor Esc does anything (no default or cancel button), and no
Alt+letter reaches a button."""

import sys

import driver
from driver import check

ORDER = ["Picture1", "Install", "Exit"]


def focus_of(launcher):
    w = launcher.window()
    return driver.focus_name(w) if w else None


def move_focus(launcher, key, expected):
    driver.press(key)
    driver.wait_for(lambda: focus_of(launcher) == expected,
                    f"{key} to move the focus to {expected} (it is on {focus_of(launcher)!r})")


def start_pointed(session):
    session.put_main()
    launcher = session.start()
    w = launcher.wait_window()
    check(driver.focus_name(w) == "Picture1",
          f"the focus starts on {driver.focus_name(w)!r}, not on the picture box")
    # Over the picture box, away from the buttons.
    driver.point_at(*driver.client_point(w, 100, 450))
    return launcher, w


def start_by_key(session, launcher, w, key, count):
    """Clicks "Install" with a key; main.exe comes up in front. Closing it
    gives the launcher back the activation and the focus it had."""
    driver.press(key)
    pid, show = session.wait_starts(count)[-1]
    check(show == "1", f"main.exe {pid} was started with show state {show}, not 1")
    driver.wait_for(lambda: launcher.window()["foregroundPid"] == int(pid),
                    f"main.exe {pid} to come to the foreground")
    mains = [m for m in session.main_windows() if m["pid"] == int(pid)]
    check(len(mains) == 1, f"main.exe {pid} shows {len(mains)} windows")
    session.probe.ask("close", mains[0]["hwnd"])
    driver.wait_for(lambda: launcher.window()["foreground"] == w["hwnd"],
                    "the launcher to be the foreground window again")
    driver.wait_for(lambda: focus_of(launcher) == "Install",
                    f"the focus to come back to Install (it is on {focus_of(launcher)!r})")


def keys(session):
    launcher, w = start_pointed(session)

    # Nothing of these may act; the Tab behind them shows they were handled.
    driver.press("Return", "Escape", "space", "alt+i", "alt+e", "alt+x")
    move_focus(launcher, "Tab", "Install")
    check(launcher.running() and not launcher.message_boxes(), "a key on the picture box acted")

    for key, expected in [("Tab", "Exit"), ("Tab", "Picture1"), ("shift+Tab", "Exit"),
                          ("shift+Tab", "Install"), ("shift+Tab", "Picture1"),
                          ("Tab", "Install")]:
        move_focus(launcher, key, expected)

    start_by_key(session, launcher, w, "Return", 1)
    start_by_key(session, launcher, w, "space", 2)

    # With the focus on "Install", Alt+E and Alt+X don't reach "Exit".
    driver.press("alt+e", "alt+x")
    move_focus(launcher, "Tab", "Exit")
    driver.press("Return")
    launcher.wait_end()
    # Checked once the launcher is gone, so that a start that one of the keys
    # above might have made has long shown up in the log.
    check(len(session.starts()) == 2, f"main.exe ran {len(session.starts())} times, not 2")


def exit_by_space(session):
    launcher, _ = start_pointed(session)
    move_focus(launcher, "Tab", "Install")
    move_focus(launcher, "Tab", "Exit")
    driver.press("space")
    launcher.wait_end()
    check(session.starts() == [], f"main.exe ran: {session.starts()}")


CASES = {
    "keys": keys,
    "exit_by_space": exit_by_space,
}

if __name__ == "__main__":
    sys.exit(driver.run(CASES))
