"""Every way to end the launcher ends it at once, with no question asked: a
real click on "Exit", Alt+F4 over the window, the window's close message, and
a click on the caption bar's close box."""

import sys

import driver
from driver import check


def over_picture(w):
    """A point of the picture box well away from the buttons."""
    return driver.client_point(w, 100, 450)


def exit_button(session, launcher, w):
    driver.click(*driver.centre_of(w, driver.child_by_text(w, "Exit")))


def alt_f4(session, launcher, w):
    driver.point_at(*over_picture(w))
    driver.press("alt+F4")


def close_message(session, launcher, w):
    check(session.probe.ask("close", w["hwnd"]), "WM_CLOSE could not be posted")


def close_box(session, launcher, w):
    found = session.probe.ask("closebox", w["hwnd"])
    if found is None:
        raise driver.Skip("the caption bar shows no close box")
    x, y, width, _ = found
    driver.click(x + width // 2, y)


def ends(action):
    def case(session):
        session.put_main()
        launcher = session.start()
        w = launcher.wait_window()
        action(session, launcher, w)

        def no_question():
            boxes = launcher.message_boxes()
            check(not boxes, f"a message box came up: {boxes}")
        launcher.wait_end(while_ending=no_question)
        check(session.starts() == [], f"main.exe ran: {session.starts()}")
    return case


CASES = {
    "exit_button": ends(exit_button),
    "alt_f4": ends(alt_f4),
    "close_message": ends(close_message),
    "close_box": ends(close_box),
}

if __name__ == "__main__":
    sys.exit(driver.run(CASES))
