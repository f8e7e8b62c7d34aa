// The first half of loading a form: from the description's model to plain
// structs with every value checked and every default filled in, and the
// program's event tables bound to the objects. The builder (form.cpp) only
// reads these; it never sees the description's bytes.
#pragma once

#include "format/model.h"
#include "forms.h"
#include "win32/pictures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace forms {

enum class ControlKind : std::uint8_t { PushButton, PictureBox };

struct FontTemplate {
    std::wstring face;
    std::uint32_t size = 0; // in 1/10000 point
    std::uint16_t weight = 0;
    std::uint8_t charset = 0;
};

struct ControlTemplate {
    std::uint8_t index = 0;
    ControlKind kind = ControlKind::PushButton;
    std::wstring caption;        // as the system draws it: '&' doubled
    format::Rect rect;           // twips, from the form's client area
    std::uint32_t backColor = 0; // colour value
    std::uint16_t tabIndex = 0;
    std::optional<DibView> picture;
    std::span<const Handler> events; // empty: the control handles no event
};

struct FormTemplate {
    std::wstring caption;
    format::Rect rect; // the client area, twips from the screen's top-left
    DWORD style = 0;
    DWORD exStyle = 0;
    std::uint32_t backColor = 0;
    std::vector<IconImage> icon; // no images: no icon
    std::optional<FontTemplate> font;
    std::span<const Handler> events;
    std::vector<ControlTemplate> controls; // front-most first
};

// The slot of the Click event in a control's table.
std::size_t clickSlot(ControlKind kind);

// The window-system colour of a colour value (checked by makeFormTemplate).
COLORREF colourOf(std::uint32_t colourValue);

// Builds the template of a form from its description and entry. Throws
// RunTimeError (kDescriptionUnusable, kEventTablesMismatch) naming the form,
// the object and the value when the description holds something no window
// can be built from, or when an event table matches no object.
FormTemplate makeFormTemplate(const format::Description& description, const FormEntry& entry);

} // namespace forms
