// A program for the start-program tests: waits until the test lets it go,
// then ends with how it was asked to show its window: the show state, plus
// 0x100 when the show state was given at all.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, L"ZorvTestChildRelease");
    if (release == nullptr) {
        return 0x200;
    }
    WaitForSingleObject(release, 10000);
    CloseHandle(release);
    const bool given = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    return startup.wShowWindow | (given ? 0x100 : 0);
}
