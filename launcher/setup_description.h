// The window description of Setup, embedded in the executable (setup_description.S).
#pragma once

#include <cstdint>

extern "C" {
// The description's first byte.
extern const std::uint8_t zorvSetupDescription[];
// Its total length in bytes, head included, as the assembler counted it.
extern const std::uint32_t zorvSetupDescriptionLength;
}
