#include "pictures.h"

#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assets {
namespace {

// Colours in 0..255 per channel, kept fractional until the picture is done.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// x to a whole power by multiplication alone (std::pow may differ by library).
double power(double x, int n) {
    double result = 1;
    for (int i = 0; i < n; ++i) {
        result *= x;
    }
    return result;
}

double smoothstep(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(std::size_t(width) * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    void blend(int x, int y, Colour c, double alpha) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_ && alpha > 0) {
            at(x, y) = mix(at(x, y), c, clamp01(alpha));
        }
    }

    // Rounds to whole 8-bit values through a 4 x 4 ordered dither, so the
    // smooth gradients show no bands.
    RgbImage finish() const {
        static constexpr int kBayer[4][4] = {
            {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        RgbImage image{width_, height_, std::vector<Rgb>(pixels_.size())};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
                auto channel = [&](double v) {
                    return static_cast<std::uint8_t>(
                        std::clamp(std::floor(v + threshold), 0.0, 255.0));
                };
                const Colour& c = pixels_[std::size_t(y) * width_ + x];
                image.pixels[std::size_t(y) * width_ + x] = {channel(c.r), channel(c.g),
                                                             channel(c.b)};
            }
        }
        return image;
    }

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// ---------------------------------------------------------------- splash

constexpr int kSplashWidth = 800;
constexpr int kSplashHeight = 600;
// What shows at 96 dpi; the layout keeps to it.
constexpr double kShownWidth = 797;
constexpr double kShownHeight = 553;

constexpr Colour kDeep{6, 20, 52};
constexpr Colour kLight{22, 84, 150};

void drawBackground(Canvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double t = clamp01(0.7 * y / kShownHeight + 0.3 * x / kShownWidth);
            canvas.at(x, y) = mix(kDeep, kLight, t * t * (3 - 2 * t));
        }
    }
}

// A soft light behind the disc, so that it stands out of the background.
void drawGlow(Canvas& canvas, Vec centre, double radius) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double dx = x + 0.5 - centre.x;
            const double dy = y + 0.5 - centre.y;
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            const double glow = d < 1 ? (1 - d) * (1 - d) : 0;
            canvas.blend(x, y, {90, 150, 210}, 0.35 * glow);
        }
    }
}

// A hue on the rainbow for t in 0..1 (magenta, blue, cyan, green, yellow).
Colour rainbow(double t) {
    static constexpr Colour kStops[] = {
        {255, 90, 220}, {110, 120, 255}, {80, 230, 255}, {120, 255, 140}, {255, 240, 110}};
    const double at = clamp01(t) * 4;
    const int i = std::min(3, static_cast<int>(at));
    return mix(kStops[i], kStops[i + 1], at - i);
}

void drawDisc(Canvas& canvas, Vec centre, double radius) {
    const double hole = radius * 0.105;
    const double hubEdge = radius * 0.27;
    const double mirrorEdge = radius * 0.315;
    const int x0 = std::max(0, static_cast<int>(centre.x - radius - 40));
    const int x1 = std::min(canvas.width(), static_cast<int>(centre.x + radius + 40));
    const int y0 = std::max(0, static_cast<int>(centre.y - radius - 40));
    const int y1 = std::min(canvas.height(), static_cast<int>(centre.y + radius + 40));
    const Vec shadowOffset{7, 11};

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - centre.x;
            const double dy = y + 0.5 - centre.y;
            const double r = std::sqrt(dx * dx + dy * dy);

            // Shadow: a soft dark ring under the disc, the hole included.
            const double sx = dx - shadowOffset.x;
            const double sy = dy - shadowOffset.y;
            const double sr = std::sqrt(sx * sx + sy * sy);
            const double shadow =
                smoothstep(radius + 26, radius - 8, sr) * smoothstep(hole - 6, hole + 8, sr);
            canvas.blend(x, y, {0, 4, 16}, 0.5 * shadow);

            const double cover = clamp01(radius - r + 0.5) * clamp01(r - hole + 0.5);
            if (cover <= 0) {
                continue;
            }
            const double ux = r > 0 ? dx / r : 0;
            const double uy = r > 0 ? dy / r : 0;
            // Light falls from the upper left: brightest along that diagonal
            // and the opposite one (y grows downwards, so ux * uy > 0 there).
            const double diagonal = 2 * ux * uy;
            const double across = -diagonal;

            Colour c;
            double alpha = cover;
            if (r < hubEdge) {
                // Clear plastic hub: mostly the background through it, a little milky.
                const double edgeRing = smoothstep(1.5, 0, std::abs(r - (hole + 2)));
                const double stackRing = smoothstep(1.5, 0, std::abs(r - hubEdge * 0.78));
                c = mix({205, 218, 232}, {250, 252, 255}, std::max(0.0, diagonal) * 0.6);
                alpha = cover * (0.45 + 0.4 * std::max(edgeRing, stackRing));
            } else if (r < mirrorEdge) {
                // The mirror band between hub and recording.
                const double t = (r - hubEdge) / (mirrorEdge - hubEdge);
                c = mix({150, 160, 172}, {222, 228, 236}, 0.5 + 0.5 * diagonal);
                c = mix(c, {120, 128, 140}, smoothstep(0.25, 0, t) * 0.6);
            } else {
                // The recorded area: silver with bright wedges and rainbow bands beside them.
                const double base = 176 + 14 * (ux * ux - uy * uy);
                c = {base, base + 3, base + 9};
                const double tracks = std::abs(std::fmod(r, 5.0) - 2.5) / 2.5; // fine grooves
                c = mix(c, {150, 156, 168}, 0.06 * tracks);
                if (diagonal > 0.45) {
                    const double p = (diagonal - 0.45) / 0.55;
                    c = mix(c, rainbow(1 - p), 0.42 * 4 * p * (1 - p));
                }
                const double wedge = power(std::max(0.0, diagonal), 10);
                c = mix(c, {255, 255, 255}, 0.9 * wedge);
                const double sheen = power(std::max(0.0, across), 16);
                c = mix(c, {240, 244, 250}, 0.35 * sheen);
                // A darker rim at the outer edge.
                c = mix(c, {110, 118, 132}, smoothstep(radius - 3.5, radius - 0.5, r) * 0.7);
                // The recording ends a little before the rim: a faint line.
                c = mix(c, {205, 210, 220}, smoothstep(1.2, 0, std::abs(r - (radius - 7))) * 0.5);
            }
            canvas.blend(x, y, c, alpha);
        }
    }
}

struct Bounds {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void add(Vec v, double margin) {
        x0 = std::min(x0, v.x - margin);
        y0 = std::min(y0, v.y - margin);
        x1 = std::max(x1, v.x + margin);
        y1 = std::max(y1, v.y + margin);
    }
};

Bounds letterBounds(const std::vector<StrokePart>& letter, double margin) {
    Bounds bounds;
    for (const StrokePart& part : letter) {
        if (part.arc) {
            bounds.add(part.centre, part.radius + margin);
        } else {
            bounds.add(part.a, margin);
            bounds.add(part.b, margin);
        }
    }
    return bounds;
}

// Draws text with a soft drop shadow below it. Returns the pen position after
// the text plus one space, so that a second text can continue the line.
double drawText(Canvas& canvas, std::string_view text, const TextStyle& style, double left,
                double baseline, Colour fill, double shadowStrength) {
    const LaidOutText laid = layOut(text, style, left, baseline);
    const double half = style.strokeWidth / 2;
    const double blur = style.strokeWidth * 0.9;
    const Vec offset{style.strokeWidth * 0.15, style.strokeWidth * 0.3};
    for (const auto& letter : laid.letters) {
        if (letter.empty()) {
            continue; // a space
        }
        const Bounds b = letterBounds(letter, half + blur + 4);
        for (int y = std::max(0, int(b.y0)); y < std::min(canvas.height(), int(b.y1) + 1); ++y) {
            for (int x = std::max(0, int(b.x0)); x < std::min(canvas.width(), int(b.x1) + 1); ++x) {
                const Vec p{x + 0.5, y + 0.5};
                const double shade = distanceTo(letter, {p.x - offset.x, p.y - offset.y});
                canvas.blend(x, y, {0, 6, 22},
                             shadowStrength * smoothstep(half + blur, half - blur * 0.5, shade));
                canvas.blend(x, y, fill, clamp01(half + 0.5 - distanceTo(letter, p)));
            }
        }
    }
    return left + laid.width + (0.3 + 2 * style.spacing) * style.size + 2 * style.strokeWidth;
}

// A thin light rule that fades out at both ends.
void drawRule(Canvas& canvas, double x0, double x1, double y, Colour colour) {
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        const double t = (x + 0.5 - x0) / (x1 - x0);
        const double fade = smoothstep(0, 0.15, t) * smoothstep(1, 0.6, t);
        canvas.blend(x, static_cast<int>(y), colour, 0.75 * fade);
        canvas.blend(x, static_cast<int>(y) + 1, colour, 0.25 * fade);
    }
}

} // namespace

RgbImage drawSplash() {
    Canvas canvas(kSplashWidth, kSplashHeight);
    drawBackground(canvas);

    const Vec discCentre{192, 378};
    const double discRadius = 160;
    drawGlow(canvas, discCentre, 360);
    drawDisc(canvas, discCentre, discRadius);

    const TextStyle title{64, 10.5, 0.16};
    const double left = 58;
    const double baseline = 122;
    const double next = drawText(canvas, "Zorv", title, left, baseline, {255, 255, 255}, 0.55);
    drawText(canvas, "Setup", title, next, baseline, {150, 205, 255}, 0.55);

    drawRule(canvas, left - 6, 700, 150, {160, 200, 240});

    const TextStyle subtitle{20, 2.6, 0.2};
    drawText(canvas, "Version 1.00", subtitle, left + 2, 184, {200, 222, 245}, 0.4);

    return canvas.finish();
}

// ---------------------------------------------------------------- icon

const Palette16& standardPalette() {
    static const Palette16 palette{{{0, 0, 0},
                                    {128, 0, 0},
                                    {0, 128, 0},
                                    {128, 128, 0},
                                    {0, 0, 128},
                                    {128, 0, 128},
                                    {0, 128, 128},
                                    {192, 192, 192},
                                    {128, 128, 128},
                                    {255, 0, 0},
                                    {0, 255, 0},
                                    {255, 255, 0},
                                    {0, 0, 255},
                                    {255, 0, 255},
                                    {0, 255, 255},
                                    {255, 255, 255}}};
    return palette;
}

namespace {

enum PaletteIndex : std::uint8_t {
    kBlack = 0,
    kDarkGrey = 8,
    kSilver = 7,
    kYellow = 11,
    kCyan = 14,
    kWhite = 15,
};

} // namespace

// Where the disc's rings lie, in pixels from the centre. The small image has
// its own radii: half of the large one's would make broken one-pixel rings.
struct DiscRings {
    double outer;     // the disc's edge
    double rim;       // the dark rim runs from here to the edge
    double recording; // the silver area runs from here to the rim
    double ring;      // a dark ring between hub and recording, from here
    double hub;       // the clear hub, from here to the ring
    double hole;      // the hole, transparent, up to here; its dark edge up to the hub
    double highlight; // where the highlight starts
};

constexpr DiscRings kLargeDisc{15.7, 14.5, 8.2, 7.0, 4.2, 2.8, 9.5};
constexpr DiscRings kSmallDisc{7.9, 6.9, 3.3, 3.3, 2.3, 1.5, 4.6};

IndexedImage drawDiscIcon(int size) {
    IndexedImage image{size, std::vector<std::uint8_t>(std::size_t(size) * size, kBlack),
                       std::vector<bool>(std::size_t(size) * size, true)};
    const DiscRings& rings = size >= 32 ? kLargeDisc : kSmallDisc;
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Light falls from the upper left (y grows downwards): brightest
            // where the direction is near a diagonal with dx * dy > 0.
            const double diagonal = r > 0 ? 2 * dx * dy / (r * r) : 0;
            std::uint8_t colour;
            if (r > rings.outer || r < rings.hole) {
                continue; // outside the disc, or its centre hole
            }
            if (r > rings.rim || r < rings.hub || (r >= rings.ring && r < rings.recording)) {
                colour = kDarkGrey;
            } else if (r < rings.ring) {
                colour = kWhite; // clear hub
            } else if (diagonal > 0.92 && r > rings.highlight) {
                colour = kWhite;
            } else if (diagonal > 0.8 && r > rings.highlight) {
                // The rainbow beside the highlight, one colour on each side.
                colour = dx * dx > dy * dy ? kCyan : kYellow;
            } else {
                colour = kSilver;
            }
            image.colour[std::size_t(y) * size + x] = colour;
            image.transparent[std::size_t(y) * size + x] = false;
        }
    }
    return image;
}

} // namespace assets
