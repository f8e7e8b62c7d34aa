// The end-to-end tests' eyes inside Wine: a console program, run in the same
// prefix as the program under test, that reads one command a line on its
// standard input and answers each with one line of JSON. Fields of a command
// are separated by tabs.
//
//   window <caption> <image>  the top-level window with that caption (not a
//                             message box) of a process whose image is the
//                             file <image> (a Windows path), or null
//   boxes <image>             the message boxes (class #32770) of such processes
//   windows <class>           every top-level window of a class
//   closebox <hwnd>           where on the screen the window's close box is, or null
//   close <hwnd>              posts WM_CLOSE to a window
//   kill <pid>                terminates a process by its Windows process id
//   syscolor <index>          GetSysColor, as [red, green, blue]
//   quit                      ends the probe
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string toUtf8(const wchar_t* text, int length = -1) {
    if (length == 0) {
        return {};
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty()) {
        out.pop_back(); // the NUL
    }
    return out;
}

std::wstring toWide(const std::string& text) {
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// A JSON string literal.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string handle(HWND window) {
    return number(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(window)));
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

// A JSON object or array, built field by field from values already in JSON.
class Json {
public:
    static Json object() { return Json('{', '}'); }
    static Json array() { return Json('[', ']'); }

    Json& add(const char* name, const std::string& value) {
        separate();
        text_ += '"';
        text_ += name;
        text_ += "\":";
        text_ += value;
        return *this;
    }
    Json& add(const std::string& value) {
        separate();
        text_ += value;
        return *this;
    }
    std::string done() const { return text_ + close_; }

private:
    Json(char open, char close) : text_(1, open), close_(close) {}
    void separate() {
        if (text_.size() > 1) {
            text_ += ',';
        }
    }
    std::string text_;
    char close_;
};

// [left, top, width, height]
std::string box(const RECT& r) {
    return Json::array()
        .add(number(r.left))
        .add(number(r.top))
        .add(number(r.right - r.left))
        .add(number(r.bottom - r.top))
        .done();
}

std::string styleOf(HWND window, int which) {
    return number(static_cast<DWORD>(GetWindowLongW(window, which)));
}

std::string windowText(HWND window) {
    wchar_t text[512];
    int length = GetWindowTextW(window, text, 512);
    return toUtf8(text, length);
}

std::string className(HWND window) {
    wchar_t name[256];
    int length = GetClassNameW(window, name, 256);
    return toUtf8(name, length);
}

DWORD processOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

std::wstring imageOf(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
        image.assign(path, size);
    }
    CloseHandle(process);
    return image;
}

bool sameFile(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

RECT screenClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The stretch of the caption bar's middle row where the window reports its
// close box, found by asking the window itself (WM_NCHITTEST) point by point.
std::string closeBox(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client = screenClient(window);
    const int y = (outer.top + client.top) / 2;
    int left = -1;
    int right = -1;
    for (int x = outer.right - 1; x >= outer.left; --x) {
        DWORD_PTR hit = 0;
        const LPARAM point = MAKELPARAM(x, y);
        if (!SendMessageTimeoutW(window, WM_NCHITTEST, 0, point, SMTO_ABORTIFHUNG, 1000, &hit)) {
            return "null";
        }
        if (hit == HTCLOSE) {
            if (right < 0) {
                right = x;
            }
            left = x;
        } else if (right >= 0) {
            break;
        }
    }
    if (right < 0) {
        return "null";
    }
    RECT found{left, y, right + 1, y + 1};
    return box(found);
}

// What the probe says of every window it describes in full.
Json& addLook(Json& out, HWND window) {
    return out.add("class", quoted(className(window)))
        .add("client", box(screenClient(window)))
        .add("style", styleOf(window, GWL_STYLE))
        .add("exStyle", styleOf(window, GWL_EXSTYLE))
        .add("visible", flag(IsWindowVisible(window)))
        .add("enabled", flag(IsWindowEnabled(window)));
}

// A control; its rect is relative to its parent's client area.
std::string childJson(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    Json out = Json::object();
    out.add("hwnd", handle(child))
        .add("text", quoted(windowText(child)))
        .add("rect", box(r))
        .add("id", number(GetDlgCtrlID(child)));
    return addLook(out, child).done();
}

// A window, its children front to back, and who has the foreground and the focus.
std::string windowJson(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    HWND foreground = GetForegroundWindow();

    Json children = Json::array();
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.add(childJson(window, child));
    }
    Json out = Json::object();
    out.add("hwnd", handle(window))
        .add("pid", number(processOf(window)))
        .add("caption", quoted(windowText(window)))
        .add("rect", box(outer));
    return addLook(out, window)
        .add("menu", flag(GetMenu(window) != nullptr))
        .add("foreground", handle(foreground))
        .add("foregroundPid", number(foreground != nullptr ? processOf(foreground) : 0))
        .add("active", handle(thread.hwndActive))
        .add("focus", handle(thread.hwndFocus))
        .add("children", children.done())
        .done();
}

// What every listing says of a top-level window.
Json topLevelJson(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    Json out = Json::object();
    out.add("hwnd", handle(window))
        .add("pid", number(processOf(window)))
        .add("caption", quoted(windowText(window)))
        .add("rect", box(outer))
        .add("visible", flag(IsWindowVisible(window)));
    return out;
}

std::string findWindow(const std::string& caption, const std::wstring& image) {
    for (HWND window : topLevelWindows()) {
        if (className(window) == "#32770" || windowText(window) != caption) {
            continue;
        }
        if (sameFile(imageOf(processOf(window)), image)) {
            return windowJson(window);
        }
    }
    return "null";
}

std::string messageBoxes(const std::wstring& image) {
    Json list = Json::array();
    for (HWND window : topLevelWindows()) {
        if (className(window) != "#32770" || !sameFile(imageOf(processOf(window)), image)) {
            continue;
        }
        Json texts = Json::array();
        Json buttons = Json::array();
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const std::string kind = className(child);
            if (kind == "Static" && !windowText(child).empty()) {
                texts.add(quoted(windowText(child)));
            } else if (kind == "Button") {
                RECT r{};
                GetWindowRect(child, &r);
                buttons.add(Json::object()
                                .add("text", quoted(windowText(child)))
                                .add("rect", box(r))
                                .add("visible", flag(IsWindowVisible(child)))
                                .done());
            }
        }
        list.add(
            topLevelJson(window).add("texts", texts.done()).add("buttons", buttons.done()).done());
    }
    return list.done();
}

std::string windowsOfClass(const std::string& wanted) {
    Json list = Json::array();
    for (HWND window : topLevelWindows()) {
        if (className(window) == wanted) {
            list.add(topLevelJson(window).done());
        }
    }
    return list.done();
}

std::string terminate(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (process == nullptr) {
        return "false";
    }
    const bool done = TerminateProcess(process, 1);
    CloseHandle(process);
    return flag(done);
}

std::string sysColor(int index) {
    const COLORREF colour = GetSysColor(index);
    return Json::array()
        .add(number(GetRValue(colour)))
        .add(number(GetGValue(colour)))
        .add(number(GetBValue(colour)))
        .done();
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') {
            out.emplace_back();
        } else if (c != '\r' && c != '\n') {
            out.back() += c;
        }
    }
    return out;
}

std::uintptr_t parse(const std::string& text) {
    return static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 10));
}

std::string answer(const std::vector<std::string>& command) {
    const std::string& verb = command[0];
    const std::size_t n = command.size();
    if (verb == "window" && n == 3) {
        return findWindow(command[1], toWide(command[2]));
    }
    if (verb == "boxes" && n == 2) {
        return messageBoxes(toWide(command[1]));
    }
    if (verb == "windows" && n == 2) {
        return windowsOfClass(command[1]);
    }
    if (verb == "close" && n == 2) {
        return flag(PostMessageW(reinterpret_cast<HWND>(parse(command[1])), WM_CLOSE, 0, 0));
    }
    if (verb == "closebox" && n == 2) {
        return closeBox(reinterpret_cast<HWND>(parse(command[1])));
    }
    if (verb == "kill" && n == 2) {
        return terminate(static_cast<DWORD>(parse(command[1])));
    }
    if (verb == "syscolor" && n == 2) {
        return sysColor(static_cast<int>(parse(command[1])));
    }
    return Json::object().add("error", quoted("unknown command: " + verb)).done();
}

} // namespace

int main() {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        const std::vector<std::string> command = fields(line);
        if (command[0] == "quit") {
            break;
        }
        std::printf("%s\n", answer(command).c_str());
        std::fflush(stdout);
    }
    return 0;
}
