// Stroked shapes and the few letters that the pictures need, drawn from line
// segments and circular arcs. Only +, -, *, / and sqrt are used, so a given
// input gives the same pixels with any conforming compiler.
#pragma once

#include <string_view>
#include <vector>

namespace assets {

struct Vec {
    double x = 0;
    double y = 0;
};

// One centre line of a stroke: a segment from a to b, or an arc of the
// circle (centre, radius) running counter-clockwise from the direction
// `from` to the direction `to` (directions need not be unit length). A full
// circle has fullCircle set.
struct StrokePart {
    bool arc = false;
    Vec a, b;
    Vec centre;
    double radius = 0;
    Vec from, to;
    bool fullCircle = false;
};

double distanceTo(const StrokePart& part, Vec p);

struct Glyph {
    double advance = 0;            // width of the letter's centre lines, before spacing
    std::vector<StrokePart> parts; // in em units, y up from the baseline
};

// The letter for c, or an empty glyph of a space's width for one not drawn.
Glyph glyph(char c);

// A line of text laid out in pixels: y grows downwards, the baseline at
// baselineY, the letters' centre lines scaled by `size` (pixels per em), the
// pen starting at left. Letters are separated by `spacing` em plus the
// stroke's width.
struct TextStyle {
    double size = 0;
    double strokeWidth = 0; // in pixels
    double spacing = 0.18;  // in em
};

struct LaidOutText {
    std::vector<std::vector<StrokePart>> letters; // one list of parts per letter, in pixels
    double width = 0;                             // from the first centre line to the last
};

LaidOutText layOut(std::string_view text, const TextStyle& style, double left, double baselineY);

// The distance from p to the nearest centre line of one laid-out letter.
double distanceTo(const std::vector<StrokePart>& letter, Vec p);

} // namespace assets
