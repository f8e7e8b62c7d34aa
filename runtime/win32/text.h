// Text conversions between the run time's narrow texts and the system's wide ones.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Texts of the window description (captions) are in the ANSI code page of
// character set 0, Windows-1252, whatever the system's own code page is.
std::wstring fromDescriptionText(std::string_view text);

// Texts of the program and of the run time's messages (titles, program
// names, error descriptions) are UTF-8.
std::wstring fromUtf8(std::string_view text);
std::string toUtf8(std::wstring_view text);

} // namespace forms
