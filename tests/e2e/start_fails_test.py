"""An "Install" that cannot start main.exe: the run time's error box,
captioned "Zorv Setup", gives the error's number and description; closing it
ends the launcher, and no main.exe ran. Two ways to fail: no main.exe to be
found, and a "main.exe" that is a text file (Wine refuses it with error 193)."""

import re
import sys

import driver
from driver import check


def fails(session):
    launcher = session.start()
    w = launcher.wait_window()
    driver.click(*driver.centre_of(w, driver.child_by_text(w, "Install")))
    box = launcher.wait_message_box()
    check(box["caption"] == "Zorv Setup", f"the box is captioned {box['caption']!r}")
    text = "\n".join(box["texts"])
    check(re.search(r"\d", text), f"the box gives no error number: {text!r}")
    words = re.findall(r"[A-Za-z]{3,}", text)
    check(len(words) >= 2, f"the box gives no description: {text!r}")
    check(launcher.running(), "the launcher ended while its error box was up")

    x, y, bw, bh = next(b for b in box["buttons"] if b["visible"])["rect"]
    driver.click(x + bw // 2, y + bh // 2)
    launcher.wait_end()
    check(session.starts() == [], f"main.exe ran: {session.starts()}")
    print(f"the error box said: {text!r}")


def no_main(session):
    fails(session)


def text_main(session):
    session.put_text_main()
    fails(session)


CASES = {
    "no_main": no_main,
    "main_is_text": text_main,
}

if __name__ == "__main__":
    sys.exit(driver.run(CASES))
