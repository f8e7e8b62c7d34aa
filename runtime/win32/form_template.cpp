/*
 * Turns a form's parsed description and its program entry into a FormTemplate, throwing
 * RunTimeError at the first thing it can't accept. makeFormTemplate fills in the form's own
 * fields, then makes one ControlTemplate per control record, and binds the event tables last
 * because they are matched against the finished controls by object index. One Checker carries the
 * form's name through all these steps, so a refusal can say where it arose. Event tables are kept
 * as spans, not copies, so the storage behind the entry must outlive the template.
 */
#include "win32/form_template.h"

#include "win32/errors.h"
#include "win32/text.h"

#include <algorithm>
#include <cstdio>

namespace forms {
namespace {

// What an object shows for a setting its record does not hold.
constexpr std::uint32_t kDefaultBorderStyle = 2; // sizable
constexpr bool kDefaultBoxes = true;             // MinButton, MaxButton
constexpr bool kDefaultShowInTaskbar = true;
constexpr std::uint32_t kDefaultBackColor = 0x8000000F; // system colour 15, button face
// Without a font record, controls take the system's GUI font.

constexpr std::uint32_t kSystemColourFlag = 0x80000000;
// COLOR_MENUBAR is 30, the highest system colour index, so 0x8000001E passes the check in
// Checker::colour and 0x8000001F is refused.
constexpr std::uint32_t kLastSystemColour = COLOR_MENUBAR;
// LF_FACESIZE is 32 and counts the closing null, which leaves 31 characters for the name.
constexpr std::size_t kMaxFaceLength = LF_FACESIZE - 1;

// The frames, by BorderStyle. Only the single and the sizable frame show
// minimise and maximise boxes; every frame with a caption has a close box.
struct Frame {
    DWORD style;
    DWORD exStyle;
    // When false, MinButton and MaxButton are ignored rather than refused.
    bool boxes;
};
// Indexed directly by the BorderStyle value, so the order of the rows is their meaning.
// makeFormTemplate checks the value against the table's size before it indexes.
constexpr Frame kFrames[] = {
    {WS_POPUP, 0, false},                                               // 0 none
    {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, true},                 // 1 fixed single
    {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, true}, // 2 sizable
    {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false},   // 3 fixed dialog
    {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, false}, // 4 fixed tool window
    {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW,
     false}, // 5 sizable tool window
};

// Always eight digits, so 15 gives "0x0000000F": ten characters and the null, well within the
// buffer.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// Names the form and the object in refusals, and throws them.
class Checker {
public:
    // Keeps a view of the name, not a copy, so the name must outlive the checker.
    explicit Checker(std::string_view formName) : formName_(formName) {}

    // Being noreturn, it lets callers carry on after the call as if the check had passed, with no
    // return or break of their own.
    [[noreturn]] void refuse(std::uint32_t number, const format::Object& object,
                             const std::string& what) const {
        throw RunTimeError(number, "The form \"" + std::string(formName_) +
                                       "\" could not be loaded: object " +
                                       std::to_string(object.index) + " \"" +
                                       std::string(object.name) + "\": " + what + ".");
    }
    // Has its own error number and names no object record: the mismatch lies between the program's
    // tables and the description, not in one object's settings.
    [[noreturn]] void refuseTables(const std::string& what) const {
        throw RunTimeError(kEventTablesMismatch, "The form \"" + std::string(formName_) +
                                                     "\" could not be loaded: " + what + ".");
    }

    std::uint32_t colour(const format::Object& object, format::Prop meaning) const {
        const std::uint32_t value = object.number(meaning).value_or(kDefaultBackColor);
        const bool system = (value & kSystemColourFlag) != 0;
        // With the top bit set, the rest must be a known system colour index; without it, the top
        // byte must be zero. So 0x8000000F passes as index 15, and 0x01000000 is refused.
        if ((system && (value & ~kSystemColourFlag) > kLastSystemColour) ||
            (!system && value > 0x00FFFFFF)) {
            refuse(kDescriptionUnusable, object,
                   std::string(format::propName(meaning)) + " " + hex(value) +
                       " is neither a system colour nor 0x00BBGGRR");
        }
        return value;
    }

    // Only a negative size is refused. A zero size passes, and so does a negative position.
    format::Rect rect(const format::Object& object) const {
        const format::Rect rect = object.rect().value_or(format::Rect{});
        if (rect.width < 0 || rect.height < 0) {
            refuse(kDescriptionUnusable, object,
                   "its size " + std::to_string(rect.width) + " x " + std::to_string(rect.height) +
                       " twips is negative");
        }
        return rect;
    }

    // Any non-zero value counts as true. `absent` is the answer only when the object holds no such
    // setting, so a stored 0 still overrides a default of true.
    bool flag(const format::Object& object, format::Prop meaning, bool absent) const {
        const auto value = object.number(meaning);
        return value ? *value != 0 : absent;
    }

    // An empty result means there was no font record. A record that is present is either taken or
    // refused, never quietly replaced by the default font.
    std::optional<FontTemplate> font(const format::Object& object) const {
        const auto record = object.font();
        if (!record) {
            return std::nullopt;
        }
        if (record->style != 0) {
            refuse(kDescriptionUnusable, object,
                   "its font has style flags " + std::to_string(record->style) +
                       "; this run time draws only fonts without style flags");
        }
        // The character set is checked here because the cast below keeps only its low byte: 256
        // would turn into 0, a different character set.
        if (record->charset > 0xFF || record->size == 0 || record->face.empty() ||
            record->face.size() > kMaxFaceLength) {
            refuse(kDescriptionUnusable, object,
                   "its font \"" + std::string(record->face) + "\" (size " +
                       std::to_string(record->size) + ", character set " +
                       std::to_string(record->charset) +
                       ") needs a face of 1 to 31 characters, a size and a character set "
                       "below 256");
        }
        return FontTemplate{fromDescriptionText(record->face), record->size, record->weight,
                            static_cast<std::uint8_t>(record->charset)};
    }

private:
    std::string_view formName_;
};

// The caption as the system should draw it: a button would take a single '&'
// as the mark of an access key, and captions here are shown as stored.
std::wstring literalCaption(std::string_view caption) {
    std::wstring text = fromDescriptionText(caption);
    // The search resumes two places on, past the pair just made; one place on would find the
    // inserted '&' and never end. "A&B" has its '&' at 1, becomes "A&&B", and the search goes on
    // at 3.
    for (std::size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 2)) {
        text.insert(at, 1, L'&');
    }
    return text;
}

// The exact number of slots a table for this kind must have; bindEvents refuses both shorter and
// longer ones.
std::size_t eventCount(ControlKind kind) {
    return kind == ControlKind::PushButton ? static_cast<std::size_t>(ButtonEvent::Count)
                                           : static_cast<std::size_t>(PictureBoxEvent::Count);
}

ControlTemplate makeControl(const Checker& check, const format::Object& object) {
    ControlTemplate control;
    control.index = object.index;
    control.rect = check.rect(object);
    control.backColor = check.colour(object, format::Prop::BackColor);
    // Without a TabIndex setting the object index stands in, so such controls follow one another
    // in index order.
    control.tabIndex =
        static_cast<std::uint16_t>(object.number(format::Prop::TabIndex).value_or(object.index));
    switch (object.kind) {
    case format::Kind::PushButton:
        control.kind = ControlKind::PushButton;
        control.caption = literalCaption(object.text(format::Prop::Caption).value_or(""));
        break;
    case format::Kind::PictureBox:
        control.kind = ControlKind::PictureBox;
        if (const auto picture = object.picture(format::Prop::Picture)) {
            std::string why;
            // The optional is filled before the reader runs, to give it something to write to. On
            // failure refuse throws, so a template with an empty picture never gets out.
            if (!readBitmapFile(picture->bytes, control.picture.emplace(), why)) {
                check.refuse(kDescriptionUnusable, object, "its picture can't be shown: " + why);
            }
        }
        break;
    case format::Kind::Form:
        check.refuse(kDescriptionUnusable, object, "a form can't be a control");
    }
    return control;
}

// Walks the program's tables rather than the controls. A control without a table is therefore no
// error: it keeps its empty span, which means it handles no event.
void bindEvents(const Checker& check, const FormEntry& entry, FormTemplate& form) {
    if (entry.formEvents.size() != static_cast<std::size_t>(FormEvent::Count)) {
        check.refuseTables("the form's own event table has " +
                           std::to_string(entry.formEvents.size()) + " slots, not " +
                           std::to_string(static_cast<int>(FormEvent::Count)));
    }
    form.events = entry.formEvents;
    for (const ControlEvents& table : entry.controlEvents) {
        const std::string which =
            "the event table of object index " + std::to_string(table.objectIndex);
        auto control =
            std::find_if(form.controls.begin(), form.controls.end(),
                         [&](const ControlTemplate& c) { return c.index == table.objectIndex; });
        if (control == form.controls.end()) {
            check.refuseTables(which + " names no control of the description");
        }
        // A non-empty span marks a control as already bound. This works because the size check
        // below never lets an empty table through.
        if (!control->events.empty()) {
            check.refuseTables(which + " is given twice");
        }
        // The expected size depends on the control's kind, so this check has to follow the lookup.
        if (table.slots.size() != eventCount(control->kind)) {
            check.refuseTables(which + " has " + std::to_string(table.slots.size()) +
                               " slots, not " + std::to_string(eventCount(control->kind)));
        }
        control->events = table.slots;
    }
}

} // namespace

// The result is an index into the control's events, so it may be used only where that span is not
// empty.
std::size_t clickSlot(ControlKind kind) {
    return kind == ControlKind::PushButton ? static_cast<std::size_t>(ButtonEvent::Click)
                                           : static_cast<std::size_t>(PictureBoxEvent::Click);
}

COLORREF colourOf(std::uint32_t colourValue) {
    if ((colourValue & kSystemColourFlag) != 0) {
        // The system is asked at each call, so the answer follows the user's current colours. The
        // mask drops the flag: 0x8000000F asks for index 15.
        return GetSysColor(static_cast<int>(colourValue & 0xFF));
    }
    // A plain value is already laid out as a COLORREF, 0x00BBGGRR: 0x000000FF is pure red.
    return colourValue;
}

FormTemplate makeFormTemplate(const format::Description& description, const FormEntry& entry) {
    const Checker check(entry.name);
    const format::Object& object = description.form;
    FormTemplate form;
    // Not passed through literalCaption: a title bar draws '&' as it stands, so doubling it would
    // show two.
    form.caption = fromDescriptionText(object.text(format::Prop::Caption).value_or(""));
    form.rect = check.rect(object);

    const std::uint32_t border =
        object.number(format::Prop::BorderStyle).value_or(kDefaultBorderStyle);
    if (border >= std::size(kFrames)) {
        check.refuse(kDescriptionUnusable, object,
                     "BorderStyle " + std::to_string(border) + " is not one of 0 to 5");
    }
    const Frame& frame = kFrames[border];
    // WS_CLIPCHILDREN keeps the form's background painting off its controls.
    form.style = frame.style | WS_CLIPCHILDREN;
    form.exStyle = frame.exStyle;
    // The frame is asked first, so BorderStyle 3 gets no minimise box even with MinButton set to
    // true.
    if (frame.boxes && check.flag(object, format::Prop::MinButton, kDefaultBoxes)) {
        form.style |= WS_MINIMIZEBOX;
    }
    if (frame.boxes && check.flag(object, format::Prop::MaxButton, kDefaultBoxes)) {
        form.style |= WS_MAXIMIZEBOX;
    }
    // A tool window gets no taskbar button unless it is forced onto the
    // taskbar; any other top-level window without an owner always gets one.
    if (check.flag(object, format::Prop::ShowInTaskbar, kDefaultShowInTaskbar)) {
        form.exStyle |= WS_EX_APPWINDOW;
    } else if ((frame.exStyle & WS_EX_TOOLWINDOW) == 0) {
        // Without the tool-window style the window would get its taskbar button anyway, so the
        // setting could not be honoured.
        check.refuse(kDescriptionUnusable, object,
                     "ShowInTaskbar False needs a tool-window frame (BorderStyle 4 or 5)");
    }
    form.backColor = check.colour(object, format::Prop::BackColor);
    if (const auto icon = object.picture(format::Prop::Icon)) {
        std::string why;
        if (!readIconFile(icon->bytes, form.icon, why)) {
            check.refuse(kDescriptionUnusable, object, "its icon can't be shown: " + why);
        }
    }
    // This is the one font of the template; makeControl reads none for the controls.
    form.font = check.font(object);

    // Keeps the description's order, which the template promises is front-most first.
    for (const format::Object& control : description.controls) {
        form.controls.push_back(makeControl(check, control));
    }
    bindEvents(check, entry, form);
    return form;
}

} // namespace forms
