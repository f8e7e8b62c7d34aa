// The two pictures of Zorv Setup, drawn from geometry alone.
#pragma once

#include "image_files.h"

namespace assets {

// The splash screen: 800 x 600, what matters within the top-left 797 x 553.
RgbImage drawSplash();

// The compact disc at 32 x 32 or 16 x 16 pixels, in the standard palette.
IndexedImage drawDiscIcon(int size);

// The 16 colours of the standard Windows palette, in their usual order.
const Palette16& standardPalette();

} // namespace assets
