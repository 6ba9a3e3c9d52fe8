/*
 * Renders one named frame of art into an image. FrameArt::draw sizes the output from the spec's
 * width and height times an integer scale, wraps it in a Painter and a Canvas, and hands it to one
 * drawing function chosen by the spec's kind. Each drawing function reads its settings from the
 * spec's Params with defaults given in points, multiplies them by the canvas scale to get pixels,
 * and fills shapes one after another, so their order decides which piece lies over which. Text
 * goes through font faces that FrameArt loads on first use and keeps by file name. The lesson,
 * figure and tile kinds can fail with an error prefixed by the frame's name, and so can an unknown
 * kind; every other kind always returns true.
 */
#include "tools/bundlegen/FrameArt.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/bundlegen/Figure.h"
#include "tools/bundlegen/Painter.h"
#include "tools/bundlegen/Tile.h"

namespace bundlegen {

namespace {

// The default font file for drawText and textWidth, looked up through FrameArt::face under the
// font directory.
const char* kBoldFace = "DejaVuSans-Bold.ttf";

// Splits on `sep` with getline: empty text gives no parts, "a,,b" keeps the empty middle item, and
// a trailing separator adds nothing ("a," gives just "a").
std::vector<std::string> splitList(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, sep)) parts.push_back(item);
    return parts;
}

// Everything a drawing kind needs: the canvas, the frame in pixels and the parameters.
struct Canvas {
    // Canvas holds references only, so it must not outlive the painter, the FrameArt or the params
    // it was built from.
    Painter& painter;
    FrameArt& art;
    const Params& p;
    float w, h;   // pixels
    float s;      // pixels per point
    // The whole frame as a clip box; most fills pass it so nothing is clipped short of the frame
    // edges.
    Box all() const { return Box{0, 0, w, h}; }
};

// Declared ahead because drawContent and the lesson helpers call it before its definition at the
// end of the namespace.
void drawIcon(Canvas& c, const std::string& icon, float cx, float cy, float size, Color color);

// Sizes come in points and are turned into pixels here: at scale 2, sizePt 18 becomes a 36 pixel
// font and outlinePt 1.2 a 2.4 pixel outline. `maxWidth` and the centre are already pixels.
void drawText(Canvas& c, const std::string& text, float cx, float cy, float sizePt, float maxWidth, Color fill,
              Color fill2, Color outline, float outlinePt, bool shadow, const std::string& faceName = kBoldFace) {
    TextRenderer* face = c.art.face(faceName);
    // A font that failed to load, or empty text, draws nothing and reports nothing.
    if (!face || text.empty()) return;
    TextStyle style;
    style.fill = fill;
    style.fill2 = fill2;
    style.outline = outline;
    style.outlineWidth = outlinePt * c.s;
    if (shadow) {
        // The drop shadow is always 35% black, offset 1.5 points.
        style.shadow = Color{0, 0, 0, 0.35f};
        style.shadowOffset = 1.5f * c.s;
    }
    face->drawCentred(c.painter.image(), text, cx, cy, int(std::lround(sizePt * c.s)), maxWidth, style);
}

// The width in pixels a line of text takes at `sizePt`, unshrunk.
float textWidth(Canvas& c, const std::string& text, float sizePt, const std::string& faceName = kBoldFace) {
    TextRenderer* face = c.art.face(faceName);
    // Returns 0 when the face could not be loaded, so callers then treat any text as fitting.
    return face ? float(face->renderLine(text, int(std::lround(sizePt * c.s)), 0).width) : 0.0f;
}

// The label or icon a panel, button or disc carries.
void drawContent(Canvas& c, float cx, float cy, float boxW, float boxH) {
    Color textColor = c.p.color("textcolor", rgb("#ffffff"));
    std::string icon = c.p.text("icon");
    std::string text = c.p.text("text");
    // The default icon size is 0.55 of the box's smaller side, taken to points and back: a 100 x
    // 60 pixel box at scale 2 gives 16.5 points, 33 pixels.
    float iconSize = c.p.number("iconsize", std::min(boxW, boxH) / c.s * 0.55f) * c.s;
    // With both an icon and a label, the icon sits at the left and the label fills the room to its
    // right.
    if (!icon.empty() && !text.empty()) {
        // The icon's centre stands 0.55 box heights in from the left edge, so a wider box does not
        // move it away from the edge.
        float ix = cx - boxW / 2 + boxH * 0.55f;
        drawIcon(c, icon, ix, cy, iconSize, c.p.color("iconcolor", textColor));
        // The label's room starts 0.6 icon sizes right of the icon's centre and ends 0.2 box
        // heights short of the right edge.
        float textLeft = ix + iconSize * 0.6f;
        float textRight = cx + boxW / 2 - boxH * 0.2f;
        float textW = textRight - textLeft;
        float textCx = textLeft + textW / 2;
        if (c.p.number("textcentre", 0) != 0) {
            // On a wide button the label stands in its middle, as wide as stays clear of the icon.
            textW = 2 * std::min(cx - textLeft, textRight - cx);
            textCx = cx;
        }
        // In this case the second fill colour is always textColor shaded by 0.9; textcolor2 is
        // read only for a label alone.
        drawText(c, text, textCx, cy, c.p.number("textsize", 18), textW, textColor,
                 shade(textColor, 0.9f), c.p.color("outline", Color{0, 0, 0, 0.45f}), c.p.number("ow", 1.2f), false);
        return;
    }
    // With only one of the two, it is centred on the box; textdy shifts a lone label down by that
    // many points.
    if (!icon.empty()) drawIcon(c, icon, cx, cy, iconSize, c.p.color("iconcolor", textColor));
    if (!text.empty())
        drawText(c, text, cx, cy + c.p.number("textdy", 0) * c.s, c.p.number("textsize", 18), boxW * 0.86f,
                 textColor, c.p.color("textcolor2", shade(textColor, 0.88f)),
                 c.p.color("outline", Color{0, 0, 0, 0.45f}), c.p.number("ow", 1.2f), false);
}

void panelKind(Canvas& c, bool buttonDefaults) {
    float margin = c.p.number("margin", buttonDefaults ? 2 : 1) * c.s;
    float shadowDy = c.p.number("shadow", buttonDefaults ? 3 : 0) * c.s;
    Color fill = c.p.color("fill", rgb("#2c3e66"));
    Color fill2 = c.p.color("fill2", shade(fill, 0.78f));
    Color border = c.p.color("border", shade(fill, 1.35f));
    // Both cases default to a 2 point border.
    float bw = c.p.number("bw", buttonDefaults ? 2 : 2) * c.s;
    // The shadow's depth is taken off the height before the margins, so the shifted shadow ends
    // one margin above the bottom. A 200 x 60 pixel button at scale 1: halfW 98, halfH (60 - 3) /
    // 2 - 2 = 26.5, cy 28.5, and the shadow's bottom lands at 28.5 + 3 + 26.5 = 58 = 60 - 2.
    float halfW = c.w / 2 - margin, halfH = (c.h - shadowDy) / 2 - margin;
    float cx = c.w / 2, cy = margin + halfH;
    // In that example a button's default radius is 26.5 x 0.7 = 18.55 pixels.
    float radius = c.p.number("radius", buttonDefaults ? std::min(halfW, halfH) / c.s * 0.7f : 10) * c.s;
    // The shadow is the body's shape moved down by shadowDy and filled first, so the body covers
    // all of it but a strip along the bottom.
    if (shadowDy > 0)
        c.painter.fill(roundedRect(cx, cy + shadowDy, halfW, halfH, radius), c.p.color("shadowcolor", shade(fill, 0.45f)),
                       c.all());
    Shape body = roundedRect(cx, cy, halfW, halfH, radius);
    // hollow=1 skips the body fill and keeps the shadow, gloss, border and content.
    if (c.p.number("hollow", 0) == 0) c.painter.fill(body, verticalGradient(fill, fill2, cy - halfH, cy + halfH), c.all());
    if (c.p.number("gloss", buttonDefaults ? 1 : 0) != 0) {
        // The gloss is a smaller rounded rectangle over the upper half, fading from 28% to 4%
        // white.
        Shape top = roundedRect(cx, cy - halfH * 0.5f, halfW - bw * 1.5f, halfH * 0.42f, radius * 0.7f);
        c.painter.fill(top, verticalGradient(Color{1, 1, 1, 0.28f}, Color{1, 1, 1, 0.04f}, cy - halfH, cy), c.all());
    }
    // The edge is moved in by half the border width and outlined by that half-width, so the border
    // band ends at the body's edge rather than spilling past it.
    if (bw > 0) c.painter.fill(outline(inset(body, bw / 2), bw / 2), border, c.all());
    // The content box is the body itself, without the shadow strip.
    drawContent(c, cx, cy, halfW * 2, halfH * 2);
}

// The round counterpart of a button: the same margin, shadow and border scheme, with a gloss that
// is always drawn.
void discKind(Canvas& c) {
    float margin = c.p.number("margin", 2) * c.s;
    float shadowDy = c.p.number("shadow", 3) * c.s;
    Color fill = c.p.color("fill", rgb("#2f9e5b"));
    Color fill2 = c.p.color("fill2", shade(fill, 0.75f));
    Color border = c.p.color("border", shade(fill, 1.4f));
    float bw = c.p.number("bw", 2.5f) * c.s;
    // An 80 x 80 pixel disc at scale 1: r = min(80, 77) / 2 - 2 = 36.5 and cy = 38.5, so the
    // shadow's bottom reaches 78, one margin above the bottom.
    float r = std::min(c.w, c.h - shadowDy) / 2 - margin;
    float cx = c.w / 2, cy = margin + r;
    if (shadowDy > 0) c.painter.fill(circle(cx, cy + shadowDy, r), shade(fill, 0.4f), c.all());
    c.painter.fill(circle(cx, cy, r), verticalGradient(fill, fill2, cy - r, cy + r), c.all());
    c.painter.fill(roundedRect(cx, cy - r * 0.45f, r * 0.62f, r * 0.38f, r * 0.38f),
                   verticalGradient(Color{1, 1, 1, 0.3f}, Color{1, 1, 1, 0.03f}, cy - r, cy), c.all());
    if (bw > 0) c.painter.fill(outline(circle(cx, cy, r - bw / 2), bw / 2), border, c.all());
    // Content gets a 1.5r square, which stays inside the circle.
    drawContent(c, cx, cy, r * 1.5f, r * 1.5f);
}

// The radius leaves room for half the stroke plus 3 points for the glow: a 100 pixel frame with
// width 5 at scale 1 gives r = 50 - 2.5 - 3 = 44.5.
void ringKind(Canvas& c) {
    Color color = c.p.color("color", rgb("#3ddc84"));
    float width = c.p.number("width", 5) * c.s;
    float r = std::min(c.w, c.h) / 2 - width / 2 - c.s * 3;
    // A 35% glow of the same ring goes down first; the solid ring is drawn over it.
    c.painter.glow(outline(circle(c.w / 2, c.h / 2, r), width / 2), Color{color.r, color.g, color.b, 0.35f},
                   3 * c.s, c.all());
    c.painter.fill(outline(circle(c.w / 2, c.h / 2, r), width / 2), color, c.all());
}

// A square lamp; the margin also sets how far the glow reaches.
void lightKind(Canvas& c) {
    Color color = c.p.color("color", rgb("#ff5a5a"));
    float margin = c.p.number("margin", 4) * c.s;
    float half = std::min(c.w, c.h) / 2 - margin;
    float radius = c.p.number("radius", 12) * c.s;
    Shape body = roundedRect(c.w / 2, c.h / 2, half, half, radius);
    c.painter.glow(body, Color{color.r, color.g, color.b, 0.55f}, margin, c.all());
    c.painter.fill(body, radialGradient(shade(color, 1.45f), shade(color, 0.85f), c.w / 2, c.h / 2, half * 1.3f),
                   c.all());
    c.painter.fill(roundedRect(c.w / 2, c.h / 2 - half * 0.5f, half * 0.8f, half * 0.35f, radius * 0.8f),
                   verticalGradient(Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0.02f}, c.h / 2 - half, c.h / 2), c.all());
    // A one point rim just inside the edge, brighter than the body.
    c.painter.fill(outline(inset(body, c.s), c.s), shade(color, 1.6f), c.all());
}

void backgroundKind(Canvas& c) {
    Color top = c.p.color("top", rgb("#243b6b"));
    Color bottom = c.p.color("bottom", rgb("#0d1630"));
    // The shape returns a large negative value at every point, so the gradient covers the whole
    // frame.
    c.painter.fill([](float, float) { return -1e6f; }, verticalGradient(top, bottom, 0, c.h), c.all());
    // A faint white radial highlight centred a third of the way down, fading out at 0.7 frame
    // widths.
    c.painter.fill(circle(c.w / 2, c.h * 0.35f, c.w * 0.7f),
                   radialGradient(Color{1, 1, 1, 0.10f}, Color{1, 1, 1, 0}, c.w / 2, c.h * 0.35f, c.w * 0.7f),
                   c.all());
    // A faint tile pattern, the game's memory grid seen from afar.
    float cell = c.p.number("tile", 40) * c.s;
    // Cells start half a cell in, so the grid is centred on cell centres; at scale 2 the default
    // 40 points gives centres at 40, 120, 200 pixels. Each fill is clipped to two cells around its
    // own square.
    for (float y = cell / 2; y < c.h; y += cell)
        for (float x = cell / 2; x < c.w; x += cell)
            c.painter.fill(roundedRect(x, y, cell * 0.38f, cell * 0.38f, cell * 0.12f), Color{1, 1, 1, 0.035f},
                           Box{x - cell, y - cell, x + cell, y + cell});
}

void glowKind(Canvas& c) {
    Color color = c.p.color("color", rgb("#7fd4ff"));
    // hw leaves half the height free at each end for the glow to spread into.
    float hw = c.w / 2 - c.h / 2, cy = c.h / 2;
    // Three passes go from broad and faint to thin and bright: i = 0 has thickness 0.30h, alpha
    // 0.25 and 70% of hw; i = 2 has 0.06h, alpha 0.85 and 90% of hw.
    for (int i = 0; i < 3; ++i) {
        float thick = c.h * (0.06f + 0.12f * float(2 - i));
        float alpha = 0.25f + 0.3f * float(i);
        c.painter.glow(segment(c.w / 2 - hw * (0.7f + 0.1f * i), cy, c.w / 2 + hw * (0.7f + 0.1f * i), cy, thick / 4),
                       Color{color.r, color.g, color.b, alpha}, thick, c.all());
    }
}

// One piece of a speech bubble that is built from pieces centred on the edge of the rectangle it
// is asked for, mirrored and stretched: the outline runs along the piece's outer edge, so the border
// stands half a piece outside that rectangle and the text inside keeps that much margin.
// part=corner: the top-left corner (fill to the lower right); side: the top edge (fill below);
// tip: the left edge, `inner` points from the right, with a tail out to the lower left; middle: fill.
void bubbleKind(Canvas& c) {
    const std::string part = c.p.text("part", "middle");
    Color fill = c.p.color("fill", rgb("#26304a"));
    Color border = c.p.color("border", rgb("#f4e3b0"));
    float bw = c.p.number("bw", 1.5f) * c.s;
    // Rectangles are centred this far away, so they run well past the frame on every side but the
    // one edge being drawn.
    float far = 4 * std::max(c.w, c.h);
    Shape body;
    if (part == "corner") {
        float radius = std::min(c.w, c.h) * 0.9f;
        // A rectangle of half-size far centred at (far, far) has its top-left corner at the
        // frame's origin; only that rounded corner is visible.
        body = roundedRect(far, far, far, far, radius);
    } else if (part == "side") {
        // The top edge lies on y = 0 and spans the full width.
        body = roundedRect(c.w / 2, far, far, far, 0);
    } else if (part == "tip") {
        // `edge` is where the straight left side begins, `inner` points in from the right edge.
        float edge = c.w - c.p.number("inner", 6) * c.s;
        Shape inside = roundedRect(edge + far, c.h / 2, far, far, 0);
        // The tail runs from the body's edge out to the lower left; its points are kept bw in from
        // the frame so the border stays inside.
        Shape tail = polygon({{edge + bw, bw}, {edge + bw, c.h - bw}, {bw, c.h - bw / 2}});
        body = unite(inside, tail);
    } else {
        // The middle piece is a plain fill with no border.
        c.painter.fill(roundedRect(c.w / 2, c.h / 2, far, far, 0), fill, c.all());
        return;
    }
    c.painter.fill(body, fill, c.all());
    c.painter.fill(outline(inset(body, bw / 2), bw / 2), border, c.all());
}

void stripesKind(Canvas& c) {
    Color c1 = c.p.color("c1", rgb("#4fd1ff"));
    Color c2 = c.p.color("c2", shade(c1, 0.8f));
    // Stripes run diagonally; count is held at no less than 1, so the period never exceeds the
    // frame width.
    float period = c.w / std::max(1.0f, c.p.number("count", 2));
    Paint paint = [=](float x, float y) {
        // phase is where x + y falls within a period: width 100 with count 2 gives period 50, and
        // pixel (30, 10) has phase 40 / 50 = 0.8, so it takes c2.
        float phase = std::fmod(x + y + period * 10, period) / period;
        Color base = phase < 0.5f ? c1 : c2;
        float t = y / c.h;
        // Brightness peaks at the top (1.28 at t = 0), is 1 at 35% down and falls to about 0.77 at
        // the bottom.
        return shade(base, t < 0.35f ? 1.0f + (0.35f - t) * 0.8f : 1.0f - (t - 0.35f) * 0.35f);
    };
    c.painter.fill([](float, float) { return -1e6f; }, paint, c.all());
}

void spotKind(Canvas& c) {
    Color color = c.p.color("color", rgb("#ffffff"));
    float r = std::min(c.w, c.h) / 2;
    c.painter.fill(circle(c.w / 2, c.h / 2, r),
                   [=](float x, float y) {
                       // t is the distance from the centre over the radius, capped at 1, so alpha
                       // falls as (1 - t) squared: half-way out keeps a quarter of it.
                       float t = std::min(1.0f, std::hypot(x - c.w / 2, y - c.h / 2) / r);
                       return Color{color.r, color.g, color.b, color.a * (1 - t) * (1 - t)};
                   },
                   c.all());
}

void iconKind(Canvas& c) {
    // `fill` is the share of the smaller side the icon takes, 0.86 by default.
    float size = std::min(c.w, c.h) * c.p.number("fill", 0.86f);
    Color color = c.p.color("color", rgb("#ffd84a"));
    Color edge = c.p.color("edge", Color{0, 0, 0, 0});
    if (edge.a > 0) {
        // Outline by drawing the icon slightly larger underneath.
        drawIcon(c, c.p.text("icon", "star"), c.w / 2, c.h / 2, size, edge);
        // The foreground shrinks by ew points on each side: 86 pixels with ew 2.5 at scale 2
        // leaves 76.
        size -= c.p.number("ew", 2.5f) * c.s * 2;
    }
    drawIcon(c, c.p.text("icon", "star"), c.w / 2, c.h / 2, size, color);
}

void textKind(Canvas& c) {
    Color fill = c.p.color("fill", rgb("#ffffff"));
    // The default size is 60% of the frame height in points, with a 2 point outline and the shadow
    // on.
    drawText(c, c.p.text("text"), c.w / 2, c.h / 2, c.p.number("size", c.h / c.s * 0.6f), c.w * 0.94f, fill,
             c.p.color("fill2", shade(fill, 0.85f)), c.p.color("outline", rgb("#1b2440")), c.p.number("ow", 2),
             c.p.number("shadow", 1) != 0, c.p.text("face", kBoldFace));
}

void swatchesKind(Canvas& c) {
    // The background is a full button, with any text or icon parameters drawn on it as well.
    panelKind(c, true);
    std::vector<std::string> colors = splitList(c.p.text("colors"), ',');
    int n = int(colors.size());
    if (n == 0) return;
    // Cells fit n across 80% of the width but are capped at 30% of the height: 300 x 100 with n 3
    // gives min(80, 30) = 30.
    float cell = std::min(c.w * 0.8f / float(n), c.h * 0.3f);
    // x0 is the first cell's centre; in that example centres fall at 120, 150 and 180.
    float x0 = c.w / 2 - cell * float(n) / 2 + cell / 2, y = c.h * 0.36f;
    for (int i = 0; i < n; ++i) {
        Color col;
        // An entry that does not parse is skipped but keeps its slot, leaving a gap.
        if (!parseColor(colors[size_t(i)], col)) continue;
        Shape sq = roundedRect(x0 + float(i) * cell, y, cell * 0.4f, cell * 0.4f, cell * 0.12f);
        c.painter.fill(sq, radialGradient(shade(col, 1.4f), col, x0 + float(i) * cell, y, cell * 0.6f), c.all());
    }
    drawText(c, c.p.text("caption"), c.w / 2, c.h * 0.72f, c.p.number("captionsize", 15), c.w * 0.85f,
             rgb("#ffffff"), rgb("#e0e6ff"), Color{0, 0, 0, 0.45f}, 1.2f, false);
}

// Draws `count` consecutive characters starting from first's first character, one per cell, left
// to right from the frame's left edge.
void charmapKind(Canvas& c) {
    std::string first = c.p.text("first", ".");
    int count = int(c.p.number("count", 12));
    float cellW = c.p.number("cell", 12) * c.s;
    for (int i = 0; i < count; ++i) {
        // An empty `first` gives '.' in every cell rather than a run of characters.
        std::string ch(1, char(first.empty() ? '.' : first[0] + i));
        drawText(c, ch, cellW * (float(i) + 0.5f), c.h / 2, c.p.number("size", 22), cellW, rgb("#ffffff"),
                 rgb("#d8e4ff"), Color{0, 0, 0, 0.6f}, 1, false, "DejaVuSansMono-Bold.ttf");
    }
}

void tutorialKind(Canvas& c) {
    // The panel is drawn from a copy with gloss forced off; any text or icon parameters still go
    // on it.
    Params copy = c.p;
    copy.set("gloss", "0");
    Canvas inner{c.painter, c.art, copy, c.w, c.h, c.s};
    panelKind(inner, false);
    drawText(c, c.p.text("title"), c.w / 2, 26 * c.s, 20, c.w * 0.9f, rgb("#ffe680"), rgb("#ffb830"),
             rgb("#3a2200"), 2, true);
    // A small board with the cells to remember lit.
    int n = int(c.p.number("grid", 3));
    std::vector<std::string> lit = splitList(c.p.text("lit"), ',');
    std::vector<std::string> colors = splitList(c.p.text("colors", "#ff5a5a"), ',');
    // The board is square, 56% of the width or 45% of the height, whichever is smaller, split into
    // n by n cells.
    float board = std::min(c.w * 0.56f, c.h * 0.45f), cell = board / float(n);
    float bx = c.w / 2 - board / 2, by = 52 * c.s;
    for (int i = 0; i < n * n; ++i) {
        // Cells are numbered row by row: column i % n, row i / n; the two base colours alternate
        // like a checkerboard.
        float x = bx + cell * float(i % n) + cell / 2, y = by + cell * float(i / n) + cell / 2;
        Color base = ((i % n + i / n) % 2 == 0) ? rgb("#34466e") : rgb("#2b3a5c");
        for (size_t k = 0; k < lit.size(); ++k)
            if (std::atoi(lit[k].c_str()) == i) parseColor(colors[k % colors.size()], base);
        c.painter.fill(roundedRect(x, y, cell * 0.44f, cell * 0.44f, cell * 0.12f), base, c.all());
    }
    // Body lines are split on '|' and set 20 points apart, starting 22 points below the board.
    std::vector<std::string> lines = splitList(c.p.text("body"), '|');
    float y = by + board + 22 * c.s;
    for (const std::string& line : lines) {
        drawText(c, line, c.w / 2, y, 14, c.w * 0.9f, rgb("#ffffff"), rgb("#dfe8ff"), Color{0, 0, 0, 0.4f}, 1, false,
                 "DejaVuSans.ttf");
        y += 20 * c.s;
    }
}

// The platformer's hero in a pose, drawn in a box of `w` x `h` pixels with its top left at (x, y);
// `alpha` below 1 draws him faded (where he was). Figure keys of the lesson pass through.
bool drawLessonHero(Canvas& c, const std::string& pose, float t, float x, float y, float w, float h, float alpha,
                    std::string& error) {
    Params figure;
    // Only these keys reach the figure; body, pose, t and unit are always set here.
    for (const char* key : {"c1", "c2", "c3", "c4", "face", "gear"})
        if (c.p.has(key)) figure.set(key, c.p.text(key));
    figure.set("body", "hero");
    figure.set("pose", pose);
    figure.set("t", std::to_string(t));
    // The unit is 0.8 of the box height in points, so the figure stands about that tall within the
    // box.
    figure.set("unit", std::to_string(h / c.s * 0.8f));
    // A sword swung or a roll reaches past the box: draw him with room around it, on the same centre and feet.
    const float sideRoom = w / 2, topRoom = h / 4;
    // The image is twice the box wide and a quarter taller, with the box centred across it and
    // level with its bottom: an 80 x 130 point box at scale 2 gives a 320 x 325 pixel image.
    Image hero(int(std::lround(w + 2 * sideRoom)), int(std::lround(h + topRoom)));
    Painter painter(hero);
    if (!drawFigure(painter, figure, c.s, error)) return false;
    // Fading scales all four channels of every pixel by alpha.
    if (alpha < 1)
        for (int py = 0; py < hero.height(); ++py)
            for (int px = 0; px < hero.width(); ++px) {
                Color q = hero.pixel(px, py);
                hero.setPixel(px, py, Color{q.r * alpha, q.g * alpha, q.b * alpha, q.a * alpha});
            }
    // Placing the image back by the added room puts the box's top left at (x, y).
    c.painter.image().composite(hero, int(std::lround(x - sideRoom)), int(std::lround(y - topRoom)));
    return true;
}

// An arrow from (ax, ay) to (bx, by), pixels: how the hero moves.
void drawMotion(Canvas& c, float ax, float ay, float bx, float by, Color color) {
    // A zero-length arrow draws nothing.
    float len = std::hypot(bx - ax, by - ay);
    if (len <= 0) return;
    // The head is 9 points long; the shaft, 3 points each side of its line, stops at the head's
    // base.
    float ux = (bx - ax) / len, uy = (by - ay) / len, head = 9 * c.s, half = 3 * c.s;
    float hx = bx - ux * head, hy = by - uy * head;
    c.painter.fill(unite(segment(ax, ay, hx, hy, half),
                         polygon({{bx, by}, {hx - uy * head * 0.7f, hy + ux * head * 0.7f},
                                  {hx + uy * head * 0.7f, hy - ux * head * 0.7f}})),
                   color, c.all());
}

// The on-screen control a row of keys stands for, drawn as the HUD draws it, centred on (cx, cy);
// returns how far it reaches right of cx, in pixels.
float drawLessonButton(Canvas& c, const std::string& button, float cx, float cy) {
    // Round controls are 15 points in radius.
    float r = 15 * c.s;
    Color fill;
    std::string icon;
    if (button == "jump") {
        fill = rgb("#3a9a4e");
        icon = "arrow2";
    } else if (button == "attack") {
        fill = rgb("#c9482c");
        icon = "cross";
    } else if (button == "item") {
        fill = rgb("#2a2e38");
        icon = "star";
    } else if (button == "dpad") {
        c.painter.fill(roundedRect(cx, cy, r * 1.5f, r, 5 * c.s), rgb("#3b4f7a"), c.all());
        c.painter.fill(outline(roundedRect(cx, cy, r * 1.5f, r, 5 * c.s), c.s), rgb("#a8c4f0"), c.all());
        drawIcon(c, "arrow", cx, cy, r * 1.1f, rgb("#ffffff"));
        // The pad is 1.5r wide on each side, and that is how far it reaches right.
        return r * 1.5f;
    } else if (button == "tap") {
        // A finger's touch anywhere on the screen: rings round a dot.
        c.painter.fill(circle(cx, cy, r * 0.35f), rgb("#ffffff"), c.all());
        c.painter.fill(outline(circle(cx, cy, r * 0.8f), c.s), rgb("#a8c4f0"), c.all());
        return r * 0.8f;
    } else {
        // An unknown control draws nothing and takes no room.
        return 0;
    }
    c.painter.fill(circle(cx, cy, r), fill, c.all());
    c.painter.fill(outline(circle(cx, cy, r - c.s), c.s), shade(fill, 1.5f), c.all());
    drawIcon(c, icon, cx, cy, r * 1.1f, rgb("#ffffff"));
    return r;
}

// A row's word, from `left` to at most `right` (pixels), at the one size every label has: a word too long
// for the room goes on two lines rather than shrinking.
void drawLessonLabel(Canvas& c, const std::string& word, float left, float right, float cy) {
    const float sizePt = 15, room = right - left;
    auto line = [&](const std::string& text, float y) {
        // Each line's width is capped at the room, and centring it at left + w / 2 puts its left
        // end on `left`.
        float w = std::min(textWidth(c, text, sizePt), room);
        drawText(c, text, left + w / 2, y, sizePt, room, rgb("#ffffff"), rgb("#dfe8ff"), Color{0, 0, 0, 0.45f}, 1,
                 false);
    };
    // Break at the last blank of the first half, so the first line is never the longer by much.
    size_t space = word.rfind(' ', word.size() / 2);
    // With no blank in the first half, the first blank anywhere is used: "jump higher" has 11
    // characters, and searching back from 5 finds the blank at 4.
    if (space == std::string::npos) space = word.find(' ');
    // A single word, or one that fits, is drawn on one line at cy.
    if (space == std::string::npos || textWidth(c, word, sizePt) <= room) {
        line(word, cy);
        return;
    }
    // The two lines sit 0.58 of the font size above and below cy.
    const float half = sizePt * 0.58f * c.s;
    line(word.substr(0, space), cy - half);
    line(word.substr(space + 1), cy + half);
}

// A key cap with the key's name, its left edge at x; returns its width in pixels.
float drawKeyCap(Canvas& c, const std::string& key, float x, float cy) {
    // w is the half-width: at least the half-height, growing 3.75 points per character; "Space"
    // gives (8 + 37.5) / 2 = 22.75 points, a cap 45.5 points wide.
    float h = 13 * c.s, w = std::max(h, (8 + 7.5f * float(key.size())) * c.s / 2);
    Shape cap = roundedRect(x + w, cy, w, h, 4 * c.s);
    // A dark copy 2 points lower shows as the key's side.
    c.painter.fill(roundedRect(x + w, cy + 2 * c.s, w, h, 4 * c.s), rgb("#0e1322"), c.all());
    c.painter.fill(cap, verticalGradient(rgb("#f4f6fb"), rgb("#c4cad8"), cy - h, cy + h), c.all());
    c.painter.fill(outline(inset(cap, c.s / 2), c.s / 2), rgb("#5a6276"), c.all());
    drawText(c, key, x + w, cy, 12, w * 1.9f, rgb("#1a1e28"), rgb("#1a1e28"), Color{0, 0, 0, 0}, 0, false);
    return 2 * w;
}

// A tutorial picture of the platformer: a title, the hero doing the move (with where he came from
// faded and an arrow of his motion), the keys and the on-screen control that make it, and a caption.
//   lesson title=.. rows="Left,Right:dpad:run|Space:jump:jump" pose=.. t=.. from=POSE motion=right|up|jump|none
//          caption=..   (rows: keys, control dpad|jump|attack|item|tap|none, word)
bool lessonKind(Canvas& c, std::string& error) {
    Params copy = c.p;
    copy.set("gloss", "0");
    Canvas inner{c.painter, c.art, copy, c.w, c.h, c.s};
    panelKind(inner, false);
    const float s = c.s;
    drawText(c, c.p.text("title"), c.w / 2, 28 * s, 22, c.w * 0.62f, rgb("#ffe680"), rgb("#ffb830"), rgb("#3a2200"),
             2, true);
    // The stage: a strip of ground under the hero.
    const float stageX = 30 * s, stageW = 170 * s, groundY = 206 * s;
    c.painter.fill(roundedRect(stageX + stageW / 2, groundY + 6 * s, stageW / 2, 6 * s, 3 * s),
                   verticalGradient(rgb("#5cbf4a"), rgb("#3a7a30"), groundY, groundY + 12 * s), c.all());
    const float heroW = 80 * s, heroH = 130 * s;
    const std::string motion = c.p.text("motion", "right");
    // By default the hero stands at the right end of the stage, where a run from the left ends.
    float heroX = stageX + stageW - heroW - 10 * s, heroY = groundY - heroH;
    // Going up he is centred on the stage and lifted 38 points; a jump lifts him the same amount
    // but leaves him at the right.
    if (motion == "up") {
        heroX = stageX + (stageW - heroW) / 2;
        heroY -= 38 * s;
    } else if (motion == "jump") {
        heroY -= 38 * s;
    }
    if (c.p.has("from")) {
        // The faded earlier pose stands on the ground at the stage's left, or straight below the
        // hero when the motion is up.
        float fromX = motion == "up" ? heroX : stageX + 4 * s;
        if (!drawLessonHero(c, c.p.text("from"), 0, fromX, groundY - heroH, heroW, heroH, 0.35f, error)) return false;
    }
    if (!drawLessonHero(c, c.p.text("pose", "run"), c.p.number("t", 0.25f), heroX, heroY, heroW, heroH, 1, error))
        return false;
    Color arrow = rgb("#ffe680");
    if (motion == "right")
        drawMotion(c, stageX + 20 * s, groundY - heroH - 8 * s, stageX + stageW - 20 * s, groundY - heroH - 8 * s, arrow);
    else if (motion == "up")
        drawMotion(c, heroX - 8 * s, groundY - 10 * s, heroX - 8 * s, heroY + 20 * s, arrow);
    else if (motion == "jump")
        drawMotion(c, stageX + heroW + 2 * s, groundY - heroH * 0.35f, heroX + heroW * 0.2f, heroY + heroH * 0.6f, arrow);
    // The rows: keys, "or", the control, the word.
    std::vector<std::string> rows = splitList(c.p.text("rows"), '|');
    float y = 78 * s;
    // Rows are 46 points apart, or closer when more than two share the 130 points: four rows give
    // 32.5.
    const float rowStep = std::min(46.0f, 130.0f / float(std::max<size_t>(rows.size(), 1))) * s;
    for (const std::string& row : rows) {
        std::vector<std::string> parts = splitList(row, ':');
        float x = 215 * s;
        // Key caps sit 4 points apart, and x moves past each one.
        for (const std::string& key : splitList(parts.empty() ? "" : parts[0], ',')) x += drawKeyCap(c, key, x, y) + 4 * s;
        const std::string button = parts.size() > 1 ? parts[1] : "none";
        if (button != "none") {
            drawText(c, "or", x + 10 * s, y, 11, 24 * s, rgb("#c8d4f0"), rgb("#c8d4f0"), Color{0, 0, 0, 0}, 0, false,
                     "DejaVuSans.ttf");
            // The control is centred 40 points past the "or", and x moves past its right reach
            // plus 4 points.
            x += 40 * s + drawLessonButton(c, button, x + 40 * s, y) + 4 * s;
        }
        // The word takes the room from just past the control to 12 points short of the right edge.
        if (parts.size() > 2) drawLessonLabel(c, parts[2], x + 4 * s, c.w - 12 * s, y);
        y += rowStep;
    }
    drawText(c, c.p.text("caption"), c.w / 2, c.h - 22 * s, 14, c.w * 0.9f, rgb("#ffffff"), rgb("#dfe8ff"),
             Color{0, 0, 0, 0.4f}, 1, false, "DejaVuSans.ttf");
    return true;
}

// Icons are drawn centred on (cx, cy) inside a square of `size` pixels.
void drawIcon(Canvas& c, const std::string& icon, float cx, float cy, float size, Color color) {
    // h is half the square and t is the stroke thickness, 9% of the size; a name not listed below
    // draws nothing.
    float h = size / 2, t = size * 0.09f;
    Painter& p = c.painter;
    Box b = c.all();
    if (icon == "star") {
        p.fill(starShape(cx, cy + h * 0.06f, h, h * 0.45f), color, b);
    } else if (icon == "play") {
        // The triangle is inset by a negative amount, 0.3 t.
        p.fill(inset(polygon({{cx - h * 0.5f, cy - h * 0.75f}, {cx + h * 0.8f, cy}, {cx - h * 0.5f, cy + h * 0.75f}}),
                     -t * 0.3f),
               color, b);
    } else if (icon == "pause") {
        p.fill(roundedRect(cx - h * 0.38f, cy, h * 0.2f, h * 0.7f, t * 0.6f), color, b);
        p.fill(roundedRect(cx + h * 0.38f, cy, h * 0.2f, h * 0.7f, t * 0.6f), color, b);
    } else if (icon == "check") {
        p.fill(unite(segment(cx - h * 0.65f, cy, cx - h * 0.15f, cy + h * 0.5f, t * 1.3f),
                     segment(cx - h * 0.15f, cy + h * 0.5f, cx + h * 0.7f, cy - h * 0.55f, t * 1.3f)),
               color, b);
    } else if (icon == "cross") {
        p.fill(unite(segment(cx - h * 0.6f, cy - h * 0.6f, cx + h * 0.6f, cy + h * 0.6f, t * 1.3f),
                     segment(cx - h * 0.6f, cy + h * 0.6f, cx + h * 0.6f, cy - h * 0.6f, t * 1.3f)),
               color, b);
    } else if (icon == "arrow") {
        p.fill(unite(roundedRect(cx - h * 0.2f, cy, h * 0.6f, h * 0.2f, t * 0.4f),
                     polygon({{cx + h * 0.1f, cy - h * 0.65f}, {cx + h * 0.85f, cy}, {cx + h * 0.1f, cy + h * 0.65f}})),
               color, b);
    } else if (icon == "arrowleft") {
        p.fill(unite(roundedRect(cx + h * 0.2f, cy, h * 0.6f, h * 0.2f, t * 0.4f),
                     polygon({{cx - h * 0.1f, cy - h * 0.65f}, {cx - h * 0.85f, cy}, {cx - h * 0.1f, cy + h * 0.65f}})),
               color, b);
    } else if (icon == "arrows") {
        for (float dir : {-1.0f, 1.0f})
            p.fill(polygon({{cx + dir * h * 0.25f, cy - h * 0.55f}, {cx + dir * h * 0.95f, cy},
                            {cx + dir * h * 0.25f, cy + h * 0.55f}}),
                   color, b);
    } else if (icon == "arrow2") {
        // Two chevrons side by side, 0.35h either side of the centre.
        for (float dx : {-0.35f, 0.35f})
            p.fill(unite(segment(cx + h * (dx - 0.3f), cy - h * 0.6f, cx + h * (dx + 0.3f), cy, t * 1.4f),
                         segment(cx + h * (dx + 0.3f), cy, cx + h * (dx - 0.3f), cy + h * 0.6f, t * 1.4f)),
                   color, b);
    } else if (icon == "next") {
        p.fill(unite(segment(cx - h * 0.25f, cy - h * 0.6f, cx + h * 0.35f, cy, t * 1.5f),
                     segment(cx + h * 0.35f, cy, cx - h * 0.25f, cy + h * 0.6f, t * 1.5f)),
               color, b);
    } else if (icon == "menu") {
        for (float dy : {-0.5f, 0.0f, 0.5f}) p.fill(roundedRect(cx, cy + h * dy, h * 0.7f, t, t), color, b);
    } else if (icon == "replay") {
        // A ring with a wedge cut from its upper right, and an arrowhead where the cut begins.
        Shape arc = subtract(outline(circle(cx, cy, h * 0.55f), t * 1.1f),
                             polygon({{cx, cy}, {cx + h, cy - h * 0.2f}, {cx + h, cy - h}, {cx + h * 0.2f, cy - h}}));
        p.fill(unite(arc, polygon({{cx + h * 0.25f, cy - h * 0.9f}, {cx + h * 0.95f, cy - h * 0.55f},
                                   {cx + h * 0.3f, cy - h * 0.15f}})),
               color, b);
    } else if (icon == "lock") {
        // The rectangle removes everything below cy, so only the upper part of the circle is
        // outlined as the shackle.
        p.fill(outline(subtract(circle(cx, cy - h * 0.2f, h * 0.4f), roundedRect(cx, cy + h, h, h, 0)), t), color, b);
        // The body with a keyhole slot cut out of it.
        p.fill(subtract(roundedRect(cx, cy + h * 0.3f, h * 0.6f, h * 0.45f, t),
                        roundedRect(cx, cy + h * 0.3f, t * 0.6f, h * 0.18f, t * 0.5f)),
               color, b);
    } else if (icon == "exclaim") {
        p.fill(segment(cx, cy - h * 0.6f, cx, cy + h * 0.15f, t * 1.2f), color, b);
        p.fill(circle(cx, cy + h * 0.55f, t * 1.4f), color, b);
    } else if (icon == "trophy") {
        p.fill(polygon({{cx - h * 0.6f, cy - h * 0.75f}, {cx + h * 0.6f, cy - h * 0.75f}, {cx + h * 0.45f, cy - h * 0.05f},
                        {cx, cy + h * 0.2f}, {cx - h * 0.45f, cy - h * 0.05f}}),
               color, b);
        p.fill(outline(circle(cx - h * 0.6f, cy - h * 0.4f, h * 0.25f), t * 0.6f), color, b);
        p.fill(outline(circle(cx + h * 0.6f, cy - h * 0.4f, h * 0.25f), t * 0.6f), color, b);
        p.fill(roundedRect(cx, cy + h * 0.35f, t * 0.9f, h * 0.2f, 0), color, b);
        p.fill(roundedRect(cx, cy + h * 0.7f, h * 0.45f, h * 0.14f, t * 0.5f), color, b);
    } else if (icon == "gear") {
        Shape g = circle(cx, cy, h * 0.55f);
        // Eight spokes, one every 45 degrees, joined to the disc before the hub is cut out.
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * float(M_PI) / 4;
            g = unite(g, segment(cx, cy, cx + std::cos(a) * h * 0.82f, cy + std::sin(a) * h * 0.82f, t * 1.3f));
        }
        p.fill(subtract(g, circle(cx, cy, h * 0.25f)), color, b);
    } else if (icon == "grid") {
        for (int i = 0; i < 9; ++i)
            p.fill(roundedRect(cx + h * 0.62f * float(i % 3 - 1), cy + h * 0.62f * float(i / 3 - 1), h * 0.25f,
                               h * 0.25f, t * 0.5f),
                   i == 4 ? rgb("#ffd84a") : color, b);
    } else if (icon == "bubbles") {
        // The four circles take fixed colours at 90% alpha and ignore `color`.
        const char* palette[] = {"#ff5a5a", "#ffd84a", "#3ddc84", "#4fa8ff"};
        float off[4][2] = {{-0.35f, -0.3f}, {0.35f, -0.3f}, {-0.35f, 0.35f}, {0.35f, 0.35f}};
        for (int i = 0; i < 4; ++i)
            p.fill(circle(cx + off[i][0] * h, cy + off[i][1] * h, h * 0.42f),
                   Color{rgb(palette[i]).r, rgb(palette[i]).g, rgb(palette[i]).b, 0.9f}, b);
    } else if (icon == "dots") {
        for (float dx : {-0.55f, 0.0f, 0.55f}) p.fill(circle(cx + h * dx, cy, h * 0.2f), color, b);
    } else if (icon == "bolt") {
        p.fill(polygon({{cx + h * 0.15f, cy - h * 0.85f}, {cx - h * 0.45f, cy + h * 0.1f}, {cx - h * 0.02f, cy + h * 0.1f},
                        {cx - h * 0.15f, cy + h * 0.85f}, {cx + h * 0.45f, cy - h * 0.1f}, {cx + h * 0.02f, cy - h * 0.1f}}),
               color, b);
    } else if (icon == "swap") {
        p.fill(unite(segment(cx - h * 0.6f, cy - h * 0.3f, cx + h * 0.4f, cy - h * 0.3f, t),
                     polygon({{cx + h * 0.3f, cy - h * 0.6f}, {cx + h * 0.75f, cy - h * 0.3f}, {cx + h * 0.3f, cy}})),
               color, b);
        p.fill(unite(segment(cx + h * 0.6f, cy + h * 0.3f, cx - h * 0.4f, cy + h * 0.3f, t),
                     polygon({{cx - h * 0.3f, cy}, {cx - h * 0.75f, cy + h * 0.3f}, {cx - h * 0.3f, cy + h * 0.6f}})),
               color, b);
    }
}

}  // namespace

FrameArt::FrameArt(std::string fontDir) : fontDir_(std::move(fontDir)) {}

// A face is loaded once per file name and kept; a failed load is stored as null, so later calls
// return null without trying again.
TextRenderer* FrameArt::face(const std::string& file) {
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second.get();
    auto renderer = std::make_unique<TextRenderer>();
    if (!renderer->load(fontDir_ + "/" + file)) renderer.reset();
    return (faces_[file] = std::move(renderer)).get();
}

bool FrameArt::draw(const FrameSpec& spec, int scale, Image& out, std::string& error) {
    // Any earlier image in `out` is replaced by one sized from the spec: 120 x 40 points at scale
    // 2 makes 240 x 80 pixels.
    out = Image(int(std::lround(spec.width * float(scale))), int(std::lround(spec.height * float(scale))));
    Painter painter(out);
    // The scale doubles as pixels per point, so every point value in the params grows with it.
    Canvas c{painter, *this, spec.params, float(out.width()), float(out.height()), float(scale)};
    const std::string& k = spec.kind;
    if (k == "panel")
        panelKind(c, false);
    else if (k == "button")
        panelKind(c, true);
    else if (k == "disc")
        discKind(c);
    else if (k == "ring")
        ringKind(c);
    else if (k == "light")
        lightKind(c);
    else if (k == "background")
        backgroundKind(c);
    else if (k == "glow")
        glowKind(c);
    else if (k == "bubble")
        bubbleKind(c);
    else if (k == "stripes")
        stripesKind(c);
    else if (k == "spot")
        spotKind(c);
    else if (k == "icon")
        iconKind(c);
    else if (k == "text")
        textKind(c);
    else if (k == "swatches")
        swatchesKind(c);
    else if (k == "charmap")
        charmapKind(c);
    else if (k == "tutorial")
        tutorialKind(c);
    else if (k == "lesson") {
        if (!lessonKind(c, error)) {
            // The frame's name is put in front of the error the kind reported.
            error = spec.name + ": " + error;
            return false;
        }
    }
    else if (k == "figure" || k == "tile") {
        // Figure and tile draw straight onto the painter with the spec's own params.
        bool drawn = k == "figure" ? drawFigure(painter, spec.params, float(scale), error)
                                   : drawTile(painter, spec.params, float(scale), error);
        if (!drawn) {
            error = spec.name + ": " + error;
            return false;
        }
    }
    else {
        error = spec.name + ": unknown drawing kind '" + k + "'";
        return false;
    }
    return true;
}

}  // namespace bundlegen
