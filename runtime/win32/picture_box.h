// The picture box: a child window that shows a bitmap at its own size from
// the box's top-left corner and fills the rest of the box with its background.
#pragma once

#include "win32/pictures.h"

#include <windows.h>

#include <optional>

namespace forms {

struct PictureBox {
    std::optional<DibView> picture;
    HBRUSH back = nullptr; // owned by the form
    bool pressed = false;  // the left button went down inside the box
};

// The notification (WM_COMMAND) by which a picture box tells its parent that
// it was clicked: the same code as a push button's.
inline constexpr int kClickedNotification = BN_CLICKED;

// Creates a picture box; `box` must outlive the window. Returns nullptr when
// the system refuses the window.
HWND createPictureBox(HWND parent, int id, const RECT& rect, PictureBox* box);

// Paints the box into `dc`: the picture 1:1 at the top-left, the background beyond it.
void paintPictureBox(HWND window, const PictureBox& box, HDC dc);

} // namespace forms
