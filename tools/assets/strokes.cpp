/*
 * Turns characters into centre lines and measures how far a point lies from them. A glyph starts
 * in em units with y up, layOut scales and flips it into pixels with y down, and distanceTo then
 * works on the placed parts, taking the nearest part of a letter. Stroke width affects the gap
 * between letters but not the distances, which run to the centre line. No state is kept between
 * calls.
 */
#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

double cross(Vec u, Vec v) {
    return u.x * v.y - u.y * v.x;
}
double length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
Vec minus(Vec u, Vec v) {
    return {u.x - v.x, u.y - v.y};
}

// Projects p onto the line through a and b, with t clamped to 0..1 so that points beyond an end
// measure to that end. When a equals b, t stays 0, which avoids dividing by zero and gives the
// distance to the point; dot relies on this.
double segmentDistance(Vec a, Vec b, Vec p) {
    const Vec ab = minus(b, a);
    const Vec ap = minus(p, a);
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    const double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0.0;
    return length(minus(ap, {ab.x * t, ab.y * t}));
}

// Whether direction d lies on the arc running counter-clockwise from `from` to `to`.
bool withinArc(Vec from, Vec to, Vec d) {
    // A non-negative cross product means a sweep of at most half a turn, so d must lie on the
    // inner side of both ends.
    if (cross(from, to) >= 0) {
        return cross(from, d) >= 0 && cross(d, to) >= 0;
    }
    // For a longer sweep it is easier to rule out the gap from `to` round to `from`. In 'e' the
    // ends (1, 0) and (0.8, -0.6) have cross product -0.6; d = (1, -0.1) gives 0.52 and 0.1, both
    // positive, so it falls in the gap.
    return !(cross(to, d) > 0 && cross(d, from) > 0);
}

// The direction must not be zero, as it is divided by its length.
Vec onCircle(Vec centre, double radius, Vec direction) {
    const double len = length(direction);
    return {centre.x + direction.x / len * radius, centre.y + direction.y / len * radius};
}

StrokePart line(double x0, double y0, double x1, double y1) {
    StrokePart part;
    part.a = {x0, y0};
    part.b = {x1, y1};
    return part;
}

StrokePart dot(double x, double y) {
    return line(x, y, x, y);
}

StrokePart arc(double cx, double cy, double r, Vec from, Vec to) {
    StrokePart part;
    part.arc = true;
    part.centre = {cx, cy};
    part.radius = r;
    part.from = from;
    part.to = to;
    return part;
}

StrokePart circle(double cx, double cy, double r) {
    // With equal ends withinArc would accept just the directions along one line, so the flag set
    // below makes distanceTo skip that test.
    StrokePart part = arc(cx, cy, r, {1, 0}, {1, 0});
    part.fullCircle = true;
    return part;
}

constexpr Vec kRight{1, 0};
constexpr Vec kUp{0, 1};
constexpr Vec kLeft{-1, 0};
constexpr Vec kDown{0, -1};

// Letters of a geometric sans: x-height 0.7, cap height 1, descender 0.3.
// Bowls are circles of radius 0.35 on the x-height.
constexpr double kX = 0.7;
constexpr double kBowl = 0.35;

} // namespace

double distanceTo(const StrokePart& part, Vec p) {
    if (!part.arc) {
        return segmentDistance(part.a, part.b, p);
    }
    const Vec d = minus(p, part.centre);
    // Within the sweep the nearest point is straight along the radius, inside or outside the
    // circle; elsewhere it is one of the two ends.
    if (part.fullCircle || withinArc(part.from, part.to, d)) {
        return std::abs(length(d) - part.radius);
    }
    return std::min(length(minus(p, onCircle(part.centre, part.radius, part.from))),
                    length(minus(p, onCircle(part.centre, part.radius, part.to))));
}

double distanceTo(const std::vector<StrokePart>& letter, Vec p) {
    // A letter without parts, such as a space, stays infinitely far from every point.
    double best = HUGE_VAL;
    for (const StrokePart& part : letter) {
        best = std::min(best, distanceTo(part, p));
    }
    return best;
}

Glyph glyph(char c) {
    switch (c) {
    case 'Z':
        return {0.62, {line(0, 1, 0.62, 1), line(0.62, 1, 0, 0), line(0, 0, 0.62, 0)}};
    case 'S':
        // Two stacked bowls, the lower one a little wider, meeting at the middle.
        return {0.56,
                {arc(0.28, 0.755, 0.245, {0.8, 0.6}, kDown),
                 arc(0.28, 0.255, 0.255, {-0.8, -0.6}, kUp)}};
    case 'V':
        return {0.66, {line(0, 1, 0.33, 0), line(0.33, 0, 0.66, 1)}};
    case 'o':
        return {2 * kBowl, {circle(kBowl, kBowl, kBowl)}};
    case 'e':
        return {2 * kBowl,
                {line(0, kBowl, 2 * kBowl, kBowl), arc(kBowl, kBowl, kBowl, kRight, {0.8, -0.6})}};
    case 'p':
        return {2 * kBowl, {line(0, kX, 0, -0.3), circle(kBowl, kBowl, kBowl)}};
    case 'u':
        return {2 * kBowl,
                {line(0, kX, 0, kBowl), arc(kBowl, kBowl, kBowl, kLeft, kRight),
                 line(2 * kBowl, kX, 2 * kBowl, 0)}};
    case 'n':
        return {2 * kBowl,
                {line(0, 0, 0, kX), arc(kBowl, kBowl, kBowl, kRight, kLeft),
                 line(2 * kBowl, kBowl, 2 * kBowl, 0)}};
    case 'r':
        return {0.4, {line(0, 0, 0, kX), arc(kBowl, kBowl, kBowl, {0.15, 1}, kLeft)}};
    case 'v':
        return {0.6, {line(0, kX, 0.3, 0), line(0.3, 0, 0.6, kX)}};
    case 't':
        return {0.4, {line(0.18, 0.95, 0.18, 0), line(0, kX, 0.4, kX)}};
    case 's':
        return {
            0.44,
            {arc(0.22, 0.53, 0.17, {0.8, 0.6}, kDown), arc(0.22, 0.18, 0.18, {-0.8, -0.6}, kUp)}};
    case 'i':
        // With no advance, the pen still moves on by the spacing and the stroke width.
        return {0, {line(0, 0, 0, kX), dot(0, 0.95)}};
    case '0':
        return {0.6,
                {arc(0.3, 0.7, 0.3, kRight, kLeft), line(0, 0.7, 0, 0.3),
                 arc(0.3, 0.3, 0.3, kLeft, kRight), line(0.6, 0.3, 0.6, 0.7)}};
    case '1':
        return {0.3, {line(0, 0.8, 0.3, 1), line(0.3, 1, 0.3, 0)}};
    case '.':
        return {0, {dot(0, 0)}};
    default:
        return {0.3, {}};
    }
}

LaidOutText layOut(std::string_view text, const TextStyle& style, double left, double baselineY) {
    LaidOutText out;
    double pen = left;
    for (char c : text) {
        const Glyph g = glyph(c);
        std::vector<StrokePart> letter;
        for (StrokePart part : g.parts) {
            auto place = [&](Vec v) {
                return Vec{pen + v.x * style.size, baselineY - v.y * style.size};
            };
            // Unused fields are converted too, which is harmless because distanceTo chooses by
            // part.arc.
            part.a = place(part.a);
            part.b = place(part.b);
            part.centre = place(part.centre);
            part.radius *= style.size;
            // Flipping y turns counter-clockwise into clockwise: swap the ends and mirror them.
            const Vec from{part.to.x, -part.to.y};
            const Vec to{part.from.x, -part.from.y};
            // Both new ends are computed before either is stored, since each is made from the
            // other's old value.
            part.from = from;
            part.to = to;
            letter.push_back(part);
        }
        // Overwritten for each letter, so the gap after the last one is left out. At size 100,
        // spacing 0.18 and stroke width 10, "Zi" moves the pen 62 + 18 + 10 = 90 after the Z, and
        // the width is 90 + 0 = 90.
        out.width = pen + g.advance * style.size - left;
        pen += g.advance * style.size + style.spacing * style.size + style.strokeWidth;
        out.letters.push_back(std::move(letter));
    }
    return out;
}

} // namespace assets
