// The process entry of Setup.exe: hands the project record to the run time,
// which never returns.
#include "project.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    forms::run(setupProject());
}
