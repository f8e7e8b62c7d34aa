// Reads a window description in place from its bytes.
#pragma once

#include "error.h"
#include "model.h"

namespace format {

enum class ReadMode : std::uint8_t {
    Full,    // every record with every property typed
    Outline, // the form in full; each control's index, name and kind only,
             // its properties passed over by its record length
};

// Reads and checks a whole description. On success the model's texts and
// pictures are views into `bytes`, which must outlive it. On failure nothing
// of a half-read model is returned: the Error names the first offset at which
// the description breaks the format.
Result<Description> read(ByteSpan bytes, ReadMode mode = ReadMode::Full);

} // namespace format
