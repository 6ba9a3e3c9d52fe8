/*
 * Draws one level tile into the painter's whole image in one of nine named styles, chosen by
 * drawTile from the kStyles table using the "style" parameter. drawTile puts the painter, the
 * parameters, the image size, the pixels-per-point scale and the fill and line colours into a
 * Tile. Each style function then paints layers onto it in order, with later fills covering earlier
 * ones. Sizes inside the styles are written in points and multiplied by s, so a tile drawn at
 * scale 2 keeps its proportions at twice the pixels. Scatter and shading come from hash, so the
 * same parameters always give the same tile.
 */
#include "tools/bundlegen/Tile.h"

#include <algorithm>
#include <cmath>

namespace bundlegen {

namespace {

// A repeatable 0..1 value for scattering pebbles, grain and brick shades.
float hash(int a, int b) {
    // Mixes both inputs into one word and keeps its low 16 bits, divided by 65535. The result runs
    // from 0 to 1 inclusive, and the same pair always gives the same value.
    unsigned h = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 65535.0f;
}

// Per-draw context handed to each style. body is a rounded rectangle centred in the image, half a
// point inside its edges, with its corner radius given in points. border strokes a band 0.75 point
// wide just inside that body in the line colour. all is the clip box covering the whole image.
struct Tile {
    Painter& painter;
    const Params& p;
    float w, h, s;  // pixels, pixels per point
    Color fill, line;
    Box all() const { return Box{0, 0, w, h}; }
    Shape body(float radius) const { return roundedRect(w / 2, h / 2, w / 2 - s * .5f, h / 2 - s * .5f, radius * s); }
    void border(float radius) const { painter.fill(outline(inset(body(radius), s * .75f), s * .75f), line, all()); }
};

void ground(Tile& t) {
    Shape body = t.body(3);
    t.painter.fill(body, verticalGradient(t.fill, shade(t.fill, .78f), 0, t.h), t.all());
    // One pebble per 500 square points of tile. A 64x64 pixel tile at s=1 gets int(4096/500) = 8
    // pebbles; at s=2 it gets int(4096/2000) = 2.
    int count = int(t.w * t.h / (t.s * t.s * 500));
    for (int i = 0; i < count; ++i) {
        // Pebbles start 30% of the way down, below most of a grass cap. Their radius r runs from
        // 1.5 to 3.5 points.
        float x = hash(i, 1) * t.w, y = (0.3f + 0.7f * hash(i, 2)) * t.h, r = (1.5f + 2.0f * hash(i, 3)) * t.s;
        Shape pebble = roundedRect(x, y, r * 1.4f, r, r);
        // Taking the larger of the two field values intersects the shapes. Adding r to the body's
        // value pulls it r further in, so each pebble is trimmed to stay r inside the tile's
        // rounded edge.
        Shape inside = [=](float px, float py) { return std::max(pebble(px, py), body(px, py) + r); };
        // A hash coin flip makes each pebble either darker or lighter than the ground.
        t.painter.fill(inside, shade(t.fill, hash(i, 4) < .5f ? .72f : 1.18f), t.all());
    }
    if (t.p.has("top")) {
        Color top = t.p.color("top", rgb("#5aa83a"));
        // The cap is 10 points deep but never more than 40% of the height. For example, h=64 at
        // s=2 gives min(20, 25.6) = 20 pixels.
        float cap = std::min(10 * t.s, t.h * .4f);
        Shape band = roundedRect(t.w / 2, cap / 2, t.w / 2, cap / 2, 2 * t.s);
        float step = 8 * t.s;
        // Circles along the cap's lower edge, every 8 points with radii of 0.45 to 0.6 of that
        // step, give the cap a bumpy hanging edge.
        for (float x = step / 2; x < t.w; x += step)
            band = unite(band, circle(x, cap, step * (.45f + .15f * hash(int(x), 7))));
        Shape clipped = [=](float x, float y) { return std::max(band(x, y), body(x, y)); };
        // A darker copy grown by 0.8 point goes down first, so it shows as an edge around the cap
        // drawn over it.
        t.painter.fill(inset(clipped, -t.s * .8f), shade(top, .55f), t.all());
        t.painter.fill(clipped, verticalGradient(shade(top, 1.15f), top, 0, cap), t.all());
        for (float x = step * .3f; x < t.w; x += step * .9f)
            t.painter.fill(segment(x, cap * .9f, x + 1.5f * t.s, cap * .35f, .5f * t.s), shade(top, .75f), t.all());
    }
    // The border goes on last so neither pebbles nor cap cover it.
    t.border(3);
}

void stone(Tile& t) {
    Shape body = t.body(2);
    Color mortar = shade(t.fill, .5f);
    t.painter.fill(body, mortar, t.all());
    // Row height comes from the brick parameter in points (default 16). It is then rounded to a
    // whole number of rows and spread so the rows fill the height exactly. For example, h=40 at
    // s=1 gives 40/16 = 2.5, which rounds to 3 rows of 13.33 pixels.
    float rowH = t.p.number("brick", 16) * t.s, gap = t.s;
    int rows = std::max(1, int(std::lround(t.h / rowH)));
    rowH = t.h / float(rows);
    float brickW = rowH * 2;
    for (int r = 0; r < rows; ++r) {
        // Odd rows shift by half a brick. Starting at i = -1 puts a brick across x=0, so the
        // shifted rows leave no gap at the left edge.
        float off = (r % 2) ? brickW / 2 : 0;
        for (int i = -1; float(i) * brickW - off < t.w; ++i) {
            float x0 = float(i) * brickW + off, cy = rowH * (float(r) + .5f);
            Shape brick = roundedRect(x0 + brickW / 2, cy, brickW / 2 - gap, rowH / 2 - gap, 2 * t.s);
            Shape inside = [=](float x, float y) { return std::max(brick(x, y), body(x, y)); };
            // Each brick's shade is 0.88 to 1.12 of the fill, fixed by its row and column.
            Color c = shade(t.fill, .88f + .24f * hash(r, i));
            t.painter.fill(inside, verticalGradient(shade(c, 1.12f), shade(c, .9f), cy - rowH / 2, cy + rowH / 2), t.all());
        }
    }
    t.border(2);
}

void crate(Tile& t) {
    Shape body = t.body(2);
    Color dark = shade(t.fill, .62f);
    t.painter.fill(body, t.fill, t.all());
    // Four planks span the shorter side, with a dark seam at each plank boundary running down the
    // tile.
    float plank = std::min(t.w, t.h) / 4;
    for (float y = plank; y < t.h; y += plank) t.painter.fill(segment(0, y, t.w, y, .4f * t.s), dark, t.all());
    // rim is 14% of the shorter side; a 64-pixel tile gets about 9 pixels. It places the frame
    // band, the diagonal brace from bottom-left to top-right, and the four corner nails.
    float rim = std::min(t.w, t.h) * .14f;
    t.painter.fill(outline(inset(body, rim / 2), rim / 2), shade(t.fill, 1.12f), t.all());
    t.painter.fill(segment(rim, t.h - rim, t.w - rim, rim, rim * .45f), shade(t.fill, 1.05f), t.all());
    t.painter.fill(outline(segment(rim, t.h - rim, t.w - rim, rim, rim * .45f), .4f * t.s), dark, t.all());
    t.painter.fill(outline(inset(body, rim), .5f * t.s), dark, t.all());
    for (float x : {rim / 2, t.w - rim / 2})
        for (float y : {rim / 2, t.h - rim / 2}) t.painter.fill(circle(x, y, .9f * t.s), rgb("#2a2a30"), t.all());
    t.border(2);
}

void plank(Tile& t) {
    // The corner radius is 4 points, or a third of the height in points when that is smaller; h=6
    // at s=1 gives radius 2. border reuses the same value.
    Shape body = t.body(std::min(4.0f, t.h / t.s / 3));
    t.painter.fill(body, verticalGradient(shade(t.fill, 1.1f), shade(t.fill, .85f), 0, t.h), t.all());
    // One grain line per 6 points of height, at least one. Each starts in the left 30% of the
    // width and ends in the right 40%.
    int lines = std::max(1, int(t.h / (6 * t.s)));
    for (int i = 0; i < lines; ++i) {
        float y = t.h * (float(i) + .5f) / float(lines) + t.s;
        float x0 = hash(i, 11) * t.w * .3f, x1 = t.w * (.6f + .4f * hash(i, 12));
        t.painter.fill(segment(x0, y, x1, y, .35f * t.s), shade(t.fill, .7f), t.all());
    }
    for (float x : {3 * t.s, t.w - 3 * t.s}) t.painter.fill(circle(x, t.h / 2, .9f * t.s), rgb("#2a2a30"), t.all());
    t.border(std::min(4.0f, t.h / t.s / 3));
}

void metal(Tile& t) {
    Shape body = t.body(2);
    t.painter.fill(body, verticalGradient(shade(t.fill, 1.2f), shade(t.fill, .8f), 0, t.h), t.all());
    t.painter.fill(outline(inset(body, 2.5f * t.s), .5f * t.s), shade(t.fill, .65f), t.all());
    float in = 4 * t.s;
    // Rivets sit 4 points in from each corner. Each is a dark disc with a smaller light highlight
    // shifted up and left.
    for (float x : {in, t.w - in})
        for (float y : {in, t.h - in}) {
            t.painter.fill(circle(x, y, 1.3f * t.s), shade(t.fill, .6f), t.all());
            t.painter.fill(circle(x - .3f * t.s, y - .3f * t.s, .6f * t.s), shade(t.fill, 1.4f), t.all());
        }
    t.border(2);
}

void bars(Tile& t) {
    // Bars are about 12 points apart. The count is floored, with at least one bar, and the spacing
    // is then stretched to fill the width. For example, w=64 at s=2 gives 64/24, so 2 bars 32
    // pixels apart.
    float step = 12 * t.s;
    int n = std::max(1, int(t.w / step));
    step = t.w / float(n);
    for (int i = 0; i < n; ++i) {
        float x = step * (float(i) + .5f);
        Shape bar = roundedRect(x, t.h / 2, step * .22f, t.h / 2 - t.s * .5f, step * .2f);
        // Each bar and crossbar is drawn first as a line-coloured copy grown by 0.8 point, then
        // filled, which leaves an outline. This style draws no body or border.
        t.painter.fill(inset(bar, -.8f * t.s), t.line, t.all());
        t.painter.fill(bar, t.fill, t.all());
        t.painter.fill(segment(x - step * .08f, t.s * 3, x - step * .08f, t.h - t.s * 3, step * .04f), shade(t.fill, 1.4f),
                       t.all());
    }
    // The two crossbars, at 12% and 88% of the height, come after the bars so they sit over them.
    for (float y : {t.h * .12f, t.h * .88f}) {
        Shape cross = roundedRect(t.w / 2, y, t.w / 2 - t.s * .5f, 2 * t.s, t.s);
        t.painter.fill(inset(cross, -.8f * t.s), t.line, t.all());
        t.painter.fill(cross, shade(t.fill, .85f), t.all());
    }
}

void lever(Tile& t) {
    // Any nonzero "on" counts as on. The knob's default colour depends on it, but an explicit knob
    // colour overrides both defaults.
    bool on = t.p.number("on", 0) != 0;
    Color knob = t.p.color("knob", on ? rgb("#ffd34a") : rgb("#8a8e98"));
    float baseY = t.h - 5 * t.s;
    // The stick leans from the base centre to 32% of the width right when on, or left when off,
    // and ends 22% of the height down.
    float ax = t.w / 2 + (on ? 1 : -1) * t.w * .32f, ay = t.h * .22f;
    Shape stick = segment(t.w / 2, baseY, ax, ay, 1.4f * t.s);
    t.painter.fill(inset(stick, -.8f * t.s), t.line, t.all());
    t.painter.fill(stick, rgb("#b8bcc8"), t.all());
    Shape ball = circle(ax, ay, 3.2f * t.s);
    if (on) t.painter.glow(ball, Color{knob.r, knob.g, knob.b, .6f}, 3 * t.s, t.all());
    t.painter.fill(inset(ball, -.8f * t.s), t.line, t.all());
    t.painter.fill(ball, radialGradient(shade(knob, 1.4f), knob, ax - t.s, ay - t.s, 3.2f * t.s), t.all());
    // The base is drawn after the stick so it covers the stick's foot.
    Shape base = roundedRect(t.w / 2, baseY + t.s, t.w * .42f, 4 * t.s, 2 * t.s);
    t.painter.fill(inset(base, -.8f * t.s), t.line, t.all());
    t.painter.fill(base, verticalGradient(shade(t.fill, 1.15f), shade(t.fill, .8f), baseY - 3 * t.s, t.h), t.all());
}

void button(Tile& t) {
    Shape base = roundedRect(t.w / 2, t.h * .75f, t.w / 2 - t.s * .5f, t.h * .25f - t.s * .5f, t.s);
    Shape top = roundedRect(t.w / 2, t.h * .42f, t.w * .36f, t.h * .3f, 2 * t.s);
    // Both outlines go down before either fill, so neither outline crosses the other shape.
    for (const Shape& part : {base, top}) t.painter.fill(inset(part, -.7f * t.s), t.line, t.all());
    t.painter.fill(base, rgb("#5a5e68"), t.all());
    t.painter.fill(top, verticalGradient(shade(t.fill, 1.3f), t.fill, 0, t.h * .7f), t.all());
}

void ice(Tile& t) {
    Shape body = t.body(3);
    t.painter.fill(body, verticalGradient(shade(t.fill, 1.15f), shade(t.fill, .8f), 0, t.h), t.all());
    // Three light streaks, one per third of the width, each slant up to the right. Each is clipped
    // two points inside the body.
    float step = t.w / 3;
    for (int i = 0; i < 3; ++i) {
        float x = step * (float(i) + .3f), r = (2 + 2 * hash(i, 5)) * t.s;
        Shape streak = segment(x, t.h * .2f, x + t.h * .3f, t.h * .2f - t.h * .3f * .6f, r);
        Shape inside = [=](float px, float py) { return std::max(streak(px, py), body(px, py) + t.s * 2); };
        t.painter.fill(inside, Color{1, 1, 1, .45f}, t.all());
    }
    t.painter.fill(outline(inset(body, 2 * t.s), .5f * t.s), Color{1, 1, 1, .5f}, t.all());
    t.border(3);
}

struct Style {
    const char* name;
    void (*draw)(Tile&);
};

// The name-to-function table that drawTile searches. Any style name not listed here is an error.
const Style kStyles[] = {{"ground", ground}, {"stone", stone}, {"crate", crate}, {"plank", plank},
                         {"metal", metal},   {"bars", bars},   {"lever", lever}, {"button", button},
                         {"ice", ice}};

}  // namespace

bool drawTile(Painter& painter, const Params& p, float scale, std::string& error) {
    std::string style = p.text("style", "stone");
    for (const Style& s : kStyles) {
        if (style != s.name) continue;
        // The Tile takes the image's own size, so every style covers the whole image. Fill and
        // line fall back to default colours.
        Tile t{painter, p, float(painter.image().width()), float(painter.image().height()), scale,
               p.color("fill", rgb("#8a8e98")), p.color("line", rgb("#1a1420"))};
        s.draw(t);
        return true;
    }
    error = "unknown tile style '" + style + "'";
    return false;
}

}  // namespace bundlegen
