// The run time's own error numbers and the report of an error that no handler
// caught.
#pragma once

#include "forms.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// Error numbers. An error that reaches the run time ends the program with its
// number as the exit code, so every number stays below 256 (a Unix parent of
// Wine sees only the low byte).
//
//  Starting a program (startProgram):
inline constexpr std::uint32_t kProgramNotFound = 101;     // no file of that name
inline constexpr std::uint32_t kProgramPathNotFound = 102; // a folder of the name is missing
inline constexpr std::uint32_t kProgramAccessDenied = 103; // the system refused access
inline constexpr std::uint32_t kProgramNotValid = 104;     // not a program Windows runs
inline constexpr std::uint32_t kProgramNotStarted = 105;   // any other reason: the system's text
inline constexpr std::uint32_t kBadWindowStyle = 106;      // not a show state
//  Loading a form:
inline constexpr std::uint32_t kBadProjectRecord = 201;    // no such form, no description
inline constexpr std::uint32_t kDescriptionRefused = 202;  // the reader refused the description
inline constexpr std::uint32_t kDescriptionUnusable = 203; // a value no window can be built from
inline constexpr std::uint32_t kEventTablesMismatch = 204; // a table that binds to no object
inline constexpr std::uint32_t kNoTypeLibrary = 205;       // the module carries no type library
inline constexpr std::uint32_t kClassNotNamed = 206;       // the type library lacks the class
inline constexpr std::uint32_t kWindowNotCreated = 207;    // the system refused a window
//  Anything else a handler let through:
inline constexpr std::uint32_t kUnexpectedError = 250;

// The error of a program that the system did not start (`systemError` from
// CreateProcess): our number and a description in plain words naming it.
RunTimeError startFailure(DWORD systemError, std::string_view program);

// What the report of an unhandled error holds.
struct UnhandledError {
    HWND owner;             // the form whose handler failed, or nullptr
    std::string_view title; // the project's title: the box's caption
    std::uint32_t number;
    std::string_view description;
};

// The text of the report: "Error 101: The program "main.exe" could not be started: ...".
std::wstring reportText(const UnhandledError& error);

// Reports an unhandled error. The standard reporter shows a message box
// (owned by the form, captioned with the title, with the error icon) and,
// once it is closed, ends the process with the error's number. A reporter
// that returns lets the run time go on: the failed handler has unwound.
using ErrorReporter = void (*)(const UnhandledError& error);

// Replaces the reporter (tests do, so that no box blocks them); nullptr puts
// the standard reporter back.
void setErrorReporter(ErrorReporter reporter);

void reportUnhandled(const UnhandledError& error);

// Reports the exception being handled: called from inside a catch block. A
// RunTimeError keeps its number and description; anything else is reported
// as kUnexpectedError.
void reportCaught(HWND owner, std::string_view title);

} // namespace forms
