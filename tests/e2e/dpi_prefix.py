"""Makes a fresh Wine prefix (with the real fonts, as every test prefix) whose
user runs at another screen resolution: LogPixels under
HKCU\\Control Panel\\Desktop, which every new process reads at its start.

    dpi_prefix.py DIR DPI
"""

import os
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    prefix, dpi = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["bash", os.path.join(here, "..", "support", "new-wine-prefix.sh"), prefix],
                   check=True, timeout=300)
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEARCH="win32")
    # Wine's services, started with the first program, outlive it: they get no
    # handle of ours to hold open. The prefix's server keeps the value for
    # the programs that follow and writes it out when it ends.
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=env, check=True, timeout=120,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
