#include "setup_form.h"

using format::Kind;
using format::Picture;
using format::Rect;

// Colour values: the high bit names a system colour by its low byte.
namespace {
constexpr std::uint32_t kWindowBackground = 0x80000005;
constexpr std::uint32_t kWindowText = 0x80000008;
} // namespace

format::Description setupDescription(Picture icon, Picture splash) {
    // Properties stand in stored order: the first group by rising code, then
    // the second. Objects stand front-most first.
    return format::Description{
        .form = {.index = 0,
                 .name = "Setup",
                 .kind = Kind::Form,
                 .properties =
                     {
                         {0x00, std::string_view("Zorv Setup")}, // Caption
                         {0x05, Rect{30, 285, 11955, 8295}},     // client rectangle, twips
                         {0x22, 4u},                             // BorderStyle: fixed tool window
                         {0x26, 0u},                             // MaxButton: False
                         {0x27, 0u},                             // MinButton: False
                         {0x41, 0u},                             // ShowInTaskbar: False
                         {0x44, 0u},
                         {0x03, kWindowBackground}, // BackColor
                         {0x04, kWindowText},       // ForeColor
                         {0x19, 0x00420001u},
                         {0x23, icon},                           // Icon
                         {0x24, std::string_view("Zorv Setup")}, // a second copy of the caption
                         {0x35, 30u},                            // and of the client rectangle
                         {0x36, 285u},
                         {0x37, 11955u},
                         {0x38, 8295u},
                         {0x40, format::FontRecord{.version = 1,
                                                   .charset = 0, // ANSI
                                                   .style = 0,
                                                   .weight = 700,
                                                   .size = 82500, // 8.25 pt
                                                   .face = "MS Sans Serif"}},
                     }},
        .controls =
            {
                {.index = 3,
                 .name = "Exit",
                 .kind = Kind::PushButton,
                 .properties =
                     {
                         {0x00, std::string_view("Exit")},    // Caption
                         {0x04, Rect{8160, 4800, 1215, 495}}, // rectangle, twips
                         {0x1F, 0u},
                         {0x03, kWindowBackground}, // BackColor
                         {0x11, 2u},                // tab index
                     }},
                {.index = 2,
                 .name = "Command1",
                 .kind = Kind::PushButton,
                 .properties =
                     {
                         {0x00, std::string_view("Install")},
                         {0x04, Rect{8160, 4200, 1215, 495}},
                         {0x1F, 0u},
                         {0x03, 0x00C000C0u}, // red 192, green 0, blue 192
                         {0x11, 1u},
                     }},
                {.index = 1,
                 .name = "Picture1",
                 .kind = Kind::PictureBox,
                 .properties =
                     {
                         {0x05, Rect{0, 0, 12015, 8295}}, // rectangle, twips
                         {0x3B, 0u},
                         {0x01, kWindowBackground}, // BackColor
                         {0x03, splash},            // Picture
                         {0x04, kWindowText},       // ForeColor
                         {0x12, 0u},                // tab index
                         {0x1A, 0x00420001u},
                     }},
            },
    };
}
