/*
 * Turns an error that escaped a handler into a report: reportCaught describes the current
 * exception and passes it through reportUnhandled to the installed reporter, which by default
 * shows a box and ends the process.
 */
#include "win32/errors.h"

#include "win32/text.h"

#include <exception>

namespace forms {
namespace {

void showAndEnd(const UnhandledError& error) {
    const std::wstring text = reportText(error);
    const std::wstring title = fromUtf8(error.title);
    // The form's window may be gone by now; the box then has no owner.
    HWND owner = IsWindow(error.owner) ? error.owner : nullptr;
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    ExitProcess(error.number);
}

ErrorReporter& reporter() {
    static ErrorReporter current = showAndEnd;
    return current;
}

} // namespace

std::wstring reportText(const UnhandledError& error) {
    return L"Error " + std::to_wstring(error.number) + L": " + fromUtf8(error.description);
}

void setErrorReporter(ErrorReporter replacement) {
    reporter() = replacement != nullptr ? replacement : showAndEnd;
}

void reportUnhandled(const UnhandledError& error) {
    reporter()(error);
}

void reportCaught(HWND owner, std::string_view title) {
    std::uint32_t number = kUnexpectedError;
    std::string description;
    try {
        // Rethrows the exception being handled to sort it by type; with none active this would end
        // in std::terminate.
        throw;
    } catch (const RunTimeError& error) {
        number = error.number();
        description = error.description();
    } catch (const std::exception& error) {
        description = std::string("An unexpected error occurred: ") + error.what() + ".";
    } catch (...) {
        description = "An unexpected error occurred.";
    }
    // The description is a view of the local string, so a reporter must copy what it keeps.
    reportUnhandled(UnhandledError{owner, title, number, description});
}

} // namespace forms
