/*
 * Builds the property tables at compile time and answers look-ups from them. The rows of
 * properties.def become one array, which is cut into a slice per object kind; each slice then
 * yields an index from code to row. Static assertions check the order of the rows, so a badly
 * ordered table stops the build. At run time the functions only read constants, so they need no
 * set-up call and share no changing state.
 */
#include "format/codes.h"

#include <array>

namespace format {
namespace {

// Each ZORV_PROPERTY line becomes one row, so the order of lines in properties.def is the order of
// the array. The macro has to be defined before the include.
constexpr PropertyInfo kAllProperties[] = {
#define ZORV_PROPERTY(kind, code, group, encoding, meaning)                                        \
    {Kind::kind, code, group, Encoding::encoding, Prop::meaning},
#include "format/properties.def"
#undef ZORV_PROPERTY
};

// Each kind's rows stand together in the list; this is the slice of one kind.
constexpr std::span<const PropertyInfo> sliceOf(Kind kind) {
    // Finds only the first run of the kind: for rows A, A, B, A the slice of A has 2 rows. A kind
    // without rows runs to the end and gets an empty slice.
    std::size_t first = 0;
    while (first < std::size(kAllProperties) && kAllProperties[first].kind != kind) {
        ++first;
    }
    std::size_t last = first;
    while (last < std::size(kAllProperties) && kAllProperties[last].kind == kind) {
        ++last;
    }
    return std::span<const PropertyInfo>(kAllProperties).subspan(first, last - first);
}

// The rows of a kind must stand together, group 1 before group 2, codes rising
// within each group, and no code may occur twice in a kind: the reader and the
// writer rely on it.
constexpr bool wellOrdered(Kind kind) {
    auto rows = sliceOf(kind);
    // Counts the kind over the whole table. With A, A, B, A the count is 3 but the slice holds 2,
    // so a split kind is refused.
    std::size_t count = 0;
    for (const auto& row : kAllProperties) {
        count += row.kind == kind ? 1U : 0U;
    }
    if (count != rows.size()) {
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].group != 1 && rows[i].group != 2) {
            return false;
        }
        // This value marks the end of a group, so it can't also be a property code.
        if (rows[i].code == kGroupEnd) {
            return false;
        }
        // Compares across both groups, which the neighbour check below doesn't do. The index has a
        // single slot per code, so a repeated code would hide the earlier row.
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].code == rows[i].code) {
                return false;
            }
        }
        // Codes may start again when the group rises: 0x44 in group 1 followed by 0x03 in group 2
        // passes, but the same pair within one group fails.
        if (i > 0 && (rows[i].group < rows[i - 1].group ||
                      (rows[i].group == rows[i - 1].group && rows[i].code <= rows[i - 1].code))) {
            return false;
        }
    }
    return true;
}

// A new kind needs its own assertion, slice and index here, and a case in each switch over Kind
// below.
static_assert(wellOrdered(Kind::Form));
static_assert(wellOrdered(Kind::PushButton));
static_assert(wellOrdered(Kind::PictureBox));

constexpr auto kFormRows = sliceOf(Kind::Form);
constexpr auto kPushButtonRows = sliceOf(Kind::PushButton);
constexpr auto kPictureBoxRows = sliceOf(Kind::PictureBox);

// Code -> table row, one array of 256 per kind, so that a look-up costs one load.
struct CodeIndex {
    // One byte is enough: codes are distinct and 0xFF is barred, so a kind has at most 255 rows
    // and the largest stored number is 255.
    std::array<std::uint8_t, 256> row{}; // row number + 1; 0 = no such code
};

constexpr CodeIndex indexOf(std::span<const PropertyInfo> rows) {
    CodeIndex index;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        index.row[rows[i].code] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}

constexpr CodeIndex kFormIndex = indexOf(kFormRows);
constexpr CodeIndex kPushButtonIndex = indexOf(kPushButtonRows);
constexpr CodeIndex kPictureBoxIndex = indexOf(kPictureBoxRows);

} // namespace

bool isKnownKind(std::uint8_t kindCode) {
    // The enum has a fixed underlying type, so any byte may be cast to it; one that matches no
    // case drops out of the switch.
    switch (static_cast<Kind>(kindCode)) {
    case Kind::PictureBox:
    case Kind::PushButton:
    case Kind::Form:
        return true;
    }
    return false;
}

std::span<const PropertyInfo> propertiesOf(Kind kind) {
    switch (kind) {
    case Kind::Form:
        return kFormRows;
    case Kind::PushButton:
        return kPushButtonRows;
    case Kind::PictureBox:
        return kPictureBoxRows;
    }
    return {};
}

const PropertyInfo* findProperty(Kind kind, std::uint8_t code) {
    const CodeIndex* index = nullptr;
    std::span<const PropertyInfo> rows;
    switch (kind) {
    case Kind::Form:
        index = &kFormIndex;
        rows = kFormRows;
        break;
    case Kind::PushButton:
        index = &kPushButtonIndex;
        rows = kPushButtonRows;
        break;
    case Kind::PictureBox:
        index = &kPictureBoxIndex;
        rows = kPictureBoxRows;
        break;
    }
    if (index == nullptr) {
        return nullptr;
    }
    // A byte can't index past the 256 entries. A stored 3 means rows[2]; the pointer returned
    // leads into the constant table and stays valid for the whole run.
    const std::uint8_t row = index->row[code];
    return row == 0 ? nullptr : &rows[row - 1U];
}

std::string_view kindName(Kind kind) {
    switch (kind) {
    case Kind::Form:
        return "form";
    case Kind::PushButton:
        return "push button";
    case Kind::PictureBox:
        return "picture box";
    }
    return "unknown kind";
}

std::string_view encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Byte:
        return "byte";
    case Encoding::Word:
        return "word";
    case Encoding::Long:
        return "long";
    case Encoding::Colour:
        return "colour value";
    case Encoding::Text:
        return "counted text";
    case Encoding::RectLongs:
        return "rectangle of longs";
    case Encoding::RectWords:
        return "rectangle of words";
    case Encoding::Picture:
        return "picture";
    case Encoding::Font:
        return "font record";
    }
    return "unknown encoding";
}

std::string_view propName(Prop prop) {
    switch (prop) {
    case Prop::Open:
        return "open";
    case Prop::Caption:
        return "Caption";
    case Prop::Rect:
        return "rectangle";
    case Prop::BorderStyle:
        return "BorderStyle";
    case Prop::MaxButton:
        return "MaxButton";
    case Prop::MinButton:
        return "MinButton";
    case Prop::ShowInTaskbar:
        return "ShowInTaskbar";
    case Prop::BackColor:
        return "BackColor";
    case Prop::ForeColor:
        return "ForeColor";
    case Prop::Icon:
        return "Icon";
    case Prop::Picture:
        return "Picture";
    case Prop::Font:
        return "Font";
    case Prop::TabIndex:
        return "tab index";
    }
    return "unknown property";
}

} // namespace format
