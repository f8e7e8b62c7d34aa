// Registering the run time's own window classes.
#pragma once

#include <windows.h>

namespace forms {

// Registers a window class of this module with the arrow cursor and no
// background brush (its windows paint their own background). Returns 0 when
// the system refuses.
inline ATOM registerWindowClass(const wchar_t* name, WNDPROC windowProc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}

} // namespace forms
