// The start-program command.
#include "win32/errors.h"
#include "win32/handles.h"
#include "win32/text.h"

#include <windows.h>

namespace forms {
namespace {

// The system's own text for an error, on one line, with "%1" (which some
// texts hold for a file name) replaced by the program's name.
std::string systemText(DWORD error, std::string_view program) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast of a pointer to a pointer.
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves marks such as %1 in place, as no arguments are passed
    // for them. On failure length is 0 and buffer stays null, which LocalFree accepts.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    const std::wstring name = fromUtf8(program);
    // The search resumes behind the inserted name, so a program name that itself holds %1 is not
    // replaced over and over.
    for (std::size_t at = text.find(L"%1"); at != std::wstring::npos;
         at = text.find(L"%1", at + name.size())) {
        text.replace(at, 2, name);
    }
    // System texts usually end in a full stop and a line break; startFailure puts its own full
    // stop after the error number.
    while (!text.empty() && (iswspace(text.back()) != 0 || text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        text = L"the system gave no reason";
    }
    return toUtf8(text) + " (system error " + std::to_string(error) + ")";
}

} // namespace

RunTimeError startFailure(DWORD error, std::string_view program) {
    // Stays in force for errors without a case below, which take their reason from systemText.
    std::uint32_t number = kProgramNotStarted;
    std::string reason;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        number = kProgramNotFound;
        reason = "it was not found";
        break;
    case ERROR_PATH_NOT_FOUND:
        number = kProgramPathNotFound;
        reason = "its path was not found";
        break;
    case ERROR_ACCESS_DENIED:
        number = kProgramAccessDenied;
        reason = "access to it was refused";
        break;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        number = kProgramNotValid;
        reason = "it is not a valid Windows program";
        break;
    default:
        reason = systemText(error, program);
        break;
    }
    return RunTimeError(number, "The program \"" + std::string(program) +
                                    "\" could not be started: " + reason + ".");
}

double startProgram(std::string_view program, int windowStyle) {
    // The check also keeps the cast to WORD below lossless: -1 would otherwise turn into 65535.
    if (windowStyle < SW_HIDE || windowStyle > SW_MAX) {
        throw RunTimeError(kBadWindowStyle, "The program \"" + std::string(program) +
                                                "\" could not be started: the window style " +
                                                std::to_string(windowStyle) +
                                                " is not one of 0 to " + std::to_string(SW_MAX) +
                                                ".");
    }
    // The quoted name alone: the system looks a bare name up beside this
    // program, in the current folder, the system folders and PATH.
    std::wstring commandLine = L"\"" + fromUtf8(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the system ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        throw startFailure(GetLastError(), program);
    }
    // The started program is none of ours to watch.
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    // A process id has 32 bits, and a double holds each such number exactly.
    return static_cast<double>(started.dwProcessId);
}

} // namespace forms
