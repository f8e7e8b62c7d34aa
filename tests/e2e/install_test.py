"""Real clicks on "Install": each starts one more main.exe, shown normally
and activated (show state 1), and leaves the launcher's window open and
unchanged. main.exe is found by the system's search for a bare name: beside
Setup.exe whatever the current folder, else in the current folder."""

import sys

import driver
from driver import check


def click_install(session, launcher, clicks):
    w = launcher.wait_window()
    before = driver.lasting_look(w)
    install = driver.child_by_text(w, "Install")
    for n in range(1, clicks + 1):
        driver.click(*driver.centre_of(w, install))
        starts = session.wait_starts(n)
        check(len(starts) == n, f"click {n} made {len(starts)} starts of main.exe: {starts}")
        pid, show = starts[-1]
        check(show == "1", f"main.exe {pid} was started with show state {show}, not 1")
        # The started program's window comes up in front, activated.
        driver.wait_for(lambda: launcher.window()["foregroundPid"] == int(pid),
                        f"the window of main.exe {pid} to be the foreground window")
        now = launcher.window()
        check(now is not None and launcher.running(), f"the launcher is gone after click {n}")
        check(driver.lasting_look(now) == before,
              f"the launcher's window changed with click {n}:\n{before}\n{now}")
    pids = [pid for pid, _ in session.starts()]
    check(len(set(pids)) == clicks, f"the starts share process ids: {pids}")


def beside_setup(session):
    session.put_main()
    click_install(session, session.start(), clicks=3)


def in_current_folder(session):
    session.put_main(session.elsewhere)
    click_install(session, session.start(), clicks=1)


CASES = {
    "beside_setup": beside_setup,
    "in_current_folder": in_current_folder,
}

if __name__ == "__main__":
    sys.exit(driver.run(CASES))
