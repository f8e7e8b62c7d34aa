// Lays out a window description from a model.
#pragma once

#include "error.h"
#include "model.h"

#include <vector>

namespace format {

// Writes the description: each object's properties sorted into their groups by
// rising code, record lengths in front, picture blocks with their magic and
// lengths, the list markers, and the head with its rest length. Refuses a
// model that the format cannot carry (a code not in the kind's table, a value
// that does not fit its encoding, two objects with one index, ...).
Result<std::vector<std::uint8_t>> write(const Description& description);

} // namespace format
