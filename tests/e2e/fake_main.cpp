// main.exe for the end-to-end tests and for scripts/run.sh: the program that
// "Install" starts.
//
// Each start appends one line, "<process id> <show state>", to the file that
// the environment variable ZORV_E2E_LOG names (a Windows path; no log when it
// is unset). The show state is the one the starter passed in the start-up
// information, or "-" when it passed none. The program then shows a small
// window of its own in the bottom-right corner of the screen, away from the
// launcher, so that its activation can be seen, and ends when that window is
// closed or after ZORV_E2E_MAIN_SECONDS seconds (60 unless set).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"ZorvE2eMain";
constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kDefaultSeconds = 60;

wchar_t label[128];

void recordStart(DWORD processId, const STARTUPINFOW* startup) {
    char line[64];
    if (startup->dwFlags & STARTF_USESHOWWINDOW) {
        std::snprintf(line, sizeof line, "%lu %u\n", static_cast<unsigned long>(processId),
                      static_cast<unsigned>(startup->wShowWindow));
    } else {
        std::snprintf(line, sizeof line, "%lu -\n", static_cast<unsigned long>(processId));
    }
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"ZORV_E2E_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    // One write per line: starts that run side by side never mix their lines.
    HANDLE log = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(log, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(log);
}

UINT lifetimeSeconds() {
    wchar_t text[16];
    DWORD length = GetEnvironmentVariableW(L"ZORV_E2E_MAIN_SECONDS", text, 16);
    if (length == 0 || length >= 16) {
        return kDefaultSeconds;
    }
    long seconds = std::wcstol(text, nullptr, 10);
    return seconds > 0 && seconds < 3600 ? static_cast<UINT>(seconds) : kDefaultSeconds;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kLifetimeTimer) {
            DestroyWindow(window);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        DrawTextW(dc, label, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const DWORD processId = GetCurrentProcessId();
    recordStart(processId, &startup);

    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        std::swprintf(label, 128, L"main.exe started: process %lu, show state %u",
                      static_cast<unsigned long>(processId),
                      static_cast<unsigned>(startup.wShowWindow));
    } else {
        std::swprintf(label, 128, L"main.exe started: process %lu",
                      static_cast<unsigned long>(processId));
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    const int width = 360;
    const int height = 100;
    HWND window = CreateWindowExW(0, kClassName, L"main.exe", WS_OVERLAPPEDWINDOW,
                                  GetSystemMetrics(SM_CXSCREEN) - width - 20,
                                  GetSystemMetrics(SM_CYSCREEN) - height - 20, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    SetTimer(window, kLifetimeTimer, lifetimeSeconds() * 1000, nullptr);
    // SW_SHOWDEFAULT takes the show state that the starter passed.
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
