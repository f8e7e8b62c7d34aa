/*
 * Converts whole strings between UTF-16 and the two narrow encodings, calling the system twice
 * each time: once to measure, once to fill a string of exactly that length.
 */
#include "win32/text.h"

#include <windows.h>

namespace forms {
namespace {

constexpr UINT kWindows1252 = 1252;

std::wstring widen(UINT codePage, std::string_view text) {
    // The system functions treat a zero length as an error, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    // With an explicit length the view needs no terminator, and none is counted in the result.
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), wide);
    return result;
}

} // namespace

std::wstring fromDescriptionText(std::string_view text) {
    return widen(kWindows1252, text);
}

std::wstring fromUtf8(std::string_view text) {
    return widen(CP_UTF8, text);
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int narrow =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), narrow, nullptr, nullptr);
    return result;
}

} // namespace forms
