/*
 * Draws one posed cartoon figure into a Painter. drawFigure picks a body plan from "body", finds
 * that body's pose track and samples it at "t", then builds a Frame that maps figure units to
 * pixels and may tilt the whole figure. The draw functions record outlined shape groups and
 * unoutlined marks in a Sketch, back to front. Sketch::paint then fills each group's outline, its
 * parts, and the marks recorded after it. Humanoid bodies derive a Skeleton from a Build and the
 * Pose by two-bone bending, while blob, bat, fish and mole read a few Pose fields filled in by
 * key().
 */
#include "tools/bundlegen/Figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bundlegen {

namespace {

// Multiplies degrees into radians for sin and cos.
constexpr float kDeg = float(M_PI) / 180;

// One key of a pose track. Humanoid bodies read every field; the others read `hipY` as hop or
// height, `open` as squash, wings or how far out of the ground, `armF` as mouth, `rot` as tilt.
struct Pose {
    float lean;        // torso tilt forward, degrees
    float hipY;        // hip raised (+) or dropped (-), figure units
    float fFx, fFy;    // front foot: x from the hip, height above the ground
    float fBx, fBy;    // back foot
    float armF, elbF;  // front arm swung forward from hanging, elbow bend, degrees
    float armB, elbB;  // back arm
    float blade;       // held item's angle from the forearm, degrees
    float rot;         // whole body tilted backwards about the hip, degrees
    float open;        // 0..1: mouth open, eyes crossed out at 1 in a death
};

// Every Pose member in declaration order. sample() copies the earlier key and then blends only
// these, so a Pose member left out of this list would jump from key to key instead of moving
// smoothly.
constexpr float Pose::*kFields[] = {&Pose::lean, &Pose::hipY, &Pose::fFx,  &Pose::fFy,   &Pose::fBx,
                                    &Pose::fBy,  &Pose::armF, &Pose::elbF, &Pose::armB,  &Pose::elbB,
                                    &Pose::blade, &Pose::rot, &Pose::open};

// Non-humanoid keys: hop or height, squash or wings, tilt, mouth.
Pose key(float hipY, float shape, float tilt, float mouth) {
    // shape goes to fFy, tilt to rot, and mouth to both armF and open. key(.1f, -.2f, -6, 0) is a
    // 0.1 hop with a tall squash, tilted -6 degrees, mouth shut.
    return Pose{0, hipY, 0, shape, 0, 0, mouth, 0, 0, 0, 0, tilt, mouth};
}

// Keys are spread evenly over t from 0 to 1; a looping track also blends its last key back into
// the first.
struct Track {
    const char* family;  // "" for every body built on the humanoid skeleton
    const char* name;
    bool loop;
    std::vector<Pose> keys;
};

// Shared by idle, recover and fromroll, so those tracks start or end in the same stance.
const Pose kStand{3, 0, .07f, 0, -.07f, 0, 8, 14, -6, 14, 0, 0, 0};

const std::vector<Track>& tracks() {
    // The humanoid death track ends with open 1 and hipY -.18, which drawHead and drawBunny draw
    // as crossed eyes (open at least 1 and hipY below -.1). Attack, cast and slam reach open 1
    // with hipY above -.1, so their eyes stay open.
    static const std::vector<Track> all = {
        {"", "idle", true, {kStand, {5, -.015f, .07f, 0, -.07f, 0, 12, 22, -2, 22, 0, 0, 0}}},
        {"", "walk", true,
         {{6, -.02f, .14f, 0, -.13f, 0, -28, 10, 28, 10, 0, 0, 0},
          {6, .01f, .02f, 0, -.01f, .09f, 0, 14, 0, 14, 0, 0, 0},
          {6, -.02f, -.13f, 0, .14f, 0, 28, 10, -28, 10, 0, 0, 0},
          {6, .01f, -.01f, .09f, .02f, 0, 0, 14, 0, 14, 0, 0, 0}}},
        {"", "run", true,
         {{16, -.03f, .2f, .01f, -.18f, .06f, -45, 70, 50, 70, 0, 0, 0},
          {16, .04f, .04f, .04f, -.04f, .16f, 0, 80, 0, 80, 0, 0, 0},
          {16, -.03f, -.18f, .06f, .2f, .01f, 50, 70, -45, 70, 0, 0, 0},
          {16, .04f, -.04f, .16f, .04f, .04f, 0, 80, 0, 80, 0, 0, 0}}},
        {"", "attack", false,
         {{-6, 0, .08f, 0, -.1f, 0, 165, 25, -20, 30, 0, 0, 0},
          {14, -.05f, .17f, 0, -.15f, 0, 85, 0, -35, 20, 0, 0, 1},
          {20, -.06f, .17f, 0, -.15f, 0, 35, 0, -40, 20, 0, 0, 1}}},
        {"", "slash", false,
         {{-6, 0, .08f, 0, -.1f, 0, 170, 20, -20, 30, 10, 0, 0},
          {10, -.04f, .16f, 0, -.14f, 0, 120, 0, -30, 20, 0, 0, 0},
          {18, -.06f, .17f, 0, -.15f, 0, 60, 0, -35, 20, 0, 0, 0},
          {20, -.06f, .17f, 0, -.15f, 0, 20, 0, -35, 20, 0, 0, 0}}},
        {"", "upslash", false,
         {{10, -.05f, .15f, 0, -.14f, 0, -10, 30, 30, 30, 60, 0, 0},
          {4, -.03f, .14f, 0, -.13f, 0, 70, 0, 20, 20, 20, 0, 0},
          {-6, 0, .1f, 0, -.1f, 0, 150, 0, 0, 20, 0, 0, 0}}},
        {"", "thrust", false,
         {{-8, 0, .06f, 0, -.1f, 0, 20, 110, -20, 30, -20, 0, 0},
          {16, -.06f, .2f, 0, -.16f, 0, 85, 0, -40, 20, 5, 0, 0},
          {22, -.07f, .22f, 0, -.17f, 0, 90, 0, -45, 20, 0, 0, 0}}},
        {"", "recover", false, {{16, -.05f, .16f, 0, -.14f, 0, 80, 10, -30, 20, 0, 0, 0}, kStand}},
        {"", "airslash", false,
         {{-4, .04f, .1f, .14f, -.06f, .08f, 170, 20, 120, 30, 0, 0, 0},
          {10, .04f, .1f, .12f, -.08f, .08f, 90, 0, 100, 30, 0, 0, 0},
          {16, .04f, .1f, .12f, -.08f, .08f, 30, 0, 100, 30, 0, 0, 0}}},
        {"", "cast", false,
         {{-6, 0, .07f, 0, -.08f, 0, -35, 30, -45, 30, 0, 0, 0},
          {-4, .01f, .07f, 0, -.08f, 0, 150, 10, 135, 10, 0, 0, .5f},
          {12, -.03f, .14f, 0, -.12f, 0, 90, 0, 80, 0, 0, 0, 1}}},
        {"", "aircast", false,
         {{-4, .04f, .1f, .14f, -.06f, .08f, 150, 10, 135, 10, 0, 0, .5f},
          {10, .04f, .1f, .12f, -.08f, .08f, 90, 0, 80, 0, 0, 0, 1}}},
        {"", "fire", true,
         {{10, -.02f, .12f, 0, -.12f, 0, 90, 0, 80, 0, 0, 0, 1},
          {6, -.02f, .12f, 0, -.12f, 0, 84, 10, 74, 10, 0, 0, .7f}}},
        {"", "hurt", false,
         {{-18, -.02f, .1f, 0, -.12f, 0, 50, 60, 70, 60, 0, 6, 1},
          {-8, -.02f, .08f, 0, -.1f, 0, 30, 40, 40, 40, 0, 2, .5f}}},
        {"", "airhurt", false,
         {{-20, .03f, .1f, .1f, -.1f, .05f, 120, 40, 140, 40, 0, 10, 1},
          {-10, .03f, .08f, .08f, -.08f, .06f, 90, 30, 110, 30, 0, 5, .5f}}},
        {"", "death", false,
         {{-18, -.02f, .1f, 0, -.12f, 0, 50, 60, 70, 60, 0, 6, .9f},
          {10, -.14f, .14f, 0, -.16f, 0, 20, 10, 10, 10, 0, 0, .9f},
          {55, -.18f, .16f, 0, -.17f, 0, 70, 10, 60, 10, 0, 0, 1}}},
        {"", "jump", false, {{6, .05f, .1f, .15f, -.05f, .07f, 150, 20, 125, 20, 0, 0, 0}}},
        {"", "hover", false, {{4, .05f, .08f, .12f, -.08f, .1f, 110, 20, 95, 20, 0, 0, 0}}},
        {"", "fall", false, {{0, .03f, .06f, .03f, -.1f, .07f, 60, 20, 120, 30, 0, 0, 0}}},
        {"", "roll", false, {{80, -.18f, .14f, .2f, .08f, .18f, 100, 120, 90, 120, -60, 0, 0}}},
        {"", "toroll", false,
         {{55, -.14f, .12f, 0, -.08f, 0, 60, 60, 50, 60, 0, 0, 0},
          {75, -.17f, .13f, .08f, 0, .05f, 90, 100, 80, 100, -40, 0, 0}}},
        {"", "fromroll", false,
         {{70, -.1f, .12f, .06f, 0, .04f, 90, 90, 80, 90, 0, 0, 0},
          {35, -.06f, .1f, 0, -.08f, 0, 40, 40, 30, 40, 0, 0, 0}, kStand}},
        {"", "push", true,
         {{28, -.04f, .05f, 0, -.2f, 0, 75, 25, 70, 25, 0, 0, 0},
          {28, -.02f, -.06f, .06f, -.14f, 0, 75, 25, 70, 25, 0, 0, 0},
          {28, -.04f, -.2f, 0, .05f, 0, 75, 25, 70, 25, 0, 0, 0},
          {28, -.02f, -.14f, 0, -.06f, .06f, 75, 25, 70, 25, 0, 0, 0}}},
        {"", "pull", true,
         {{-18, -.04f, .18f, 0, -.02f, 0, 85, 0, 80, 0, 0, 0, 0},
          {-18, -.02f, .12f, 0, .04f, .06f, 85, 0, 80, 0, 0, 0, 0},
          {-18, -.04f, -.02f, 0, .18f, 0, 85, 0, 80, 0, 0, 0, 0},
          {-18, -.02f, .04f, .06f, .12f, 0, 85, 0, 80, 0, 0, 0, 0}}},
        {"", "duck", true,
         {{30, -.14f, .14f, 0, -.12f, 0, 60, 90, 50, 90, 0, 0, 0},
          {32, -.15f, .14f, 0, -.12f, 0, 64, 96, 54, 96, 0, 0, 0}}},
        {"", "tired", true,
         {{35, -.05f, .1f, 0, -.1f, 0, 5, 5, 0, 5, 0, 0, 1},
          {38, -.07f, .1f, 0, -.1f, 0, 0, 5, -4, 5, 0, 0, .6f}}},
        {"", "angry", true,
         {{-6, 0, .12f, 0, -.12f, 0, 160, 30, 150, 30, 0, 0, 1},
          {-2, -.03f, .12f, 0, -.12f, 0, 140, 60, 165, 20, 0, 0, 1}}},
        {"", "struggle", true,
         {{-14, -.03f, .12f, 0, -.14f, 0, 130, 40, 110, 40, 0, 4, 1},
          {12, -.03f, .12f, 0, -.14f, 0, 100, 60, 140, 30, 0, -4, .6f}}},
        {"", "hammer", true,
         {{8, 0, .08f, 0, -.1f, 0, 90, 60, -10, 20, 0, 0, 0},
          {0, 0, .08f, 0, -.1f, 0, 170, 30, -10, 20, 0, 0, 0},
          {20, -.03f, .1f, 0, -.1f, 0, 80, 0, -10, 20, 0, 0, 0},
          {28, -.04f, .1f, 0, -.1f, 0, 40, 0, -10, 20, 0, 0, .5f}}},
        {"", "wave", true,
         {{3, 0, .07f, 0, -.07f, 0, 150, 30, -6, 14, 0, 0, .5f},
          {3, 0, .07f, 0, -.07f, 0, 130, 70, -6, 14, 0, 0, .5f},
          {3, 0, .07f, 0, -.07f, 0, 155, 5, -6, 14, 0, 0, .5f}}},
        {"", "slam", false,
         {{-8, .02f, .08f, 0, -.1f, 0, 170, 20, 160, 20, 0, 0, .5f},
          {18, -.06f, .16f, 0, -.16f, 0, 70, 0, 60, 0, 0, 0, 1},
          {26, -.08f, .16f, 0, -.16f, 0, 30, 0, 25, 0, 0, 0, 1}}},
        {"", "stomp", false,
         {{0, .14f, .1f, .16f, -.08f, .12f, 130, 30, 120, 30, 0, 0, .5f},
          {4, .1f, .12f, .06f, -.12f, .06f, 100, 20, 90, 20, 0, 0, .6f},
          {10, -.08f, .2f, 0, -.2f, 0, 60, 10, 50, 10, 0, 0, 1}}},
        {"", "spit", false,
         {{-12, 0, .08f, 0, -.1f, 0, 30, 40, 20, 40, 0, 0, .2f},
          {-16, .01f, .08f, 0, -.1f, 0, 40, 60, 30, 60, 0, 0, .6f},
          {18, -.04f, .14f, 0, -.14f, 0, -20, 20, -30, 20, 0, 0, 1}}},
        {"", "dazed", true,
         {{6, -.04f, .08f, 0, -.1f, 0, 10, 10, 0, 10, 0, 8, .4f},
          {6, -.04f, .08f, 0, -.1f, 0, 0, 10, 10, 10, 0, -8, .4f}}},
        // Blobs: hop, squash (+ flat, - tall), tilt, mouth.
        {"blob", "idle", true, {key(0, .06f, 0, 0), key(0, -.06f, 0, 0)}},
        {"blob", "walk", true, {key(0, .25f, 0, 0), key(.1f, -.2f, -6, 0)}},
        {"blob", "bounce", true, {key(0, .35f, 0, .5f), key(.14f, -.25f, 0, .5f)}},
        {"blob", "up", true, {key(.15f, -.28f, 0, 0), key(.2f, -.15f, 0, 0)}},
        {"blob", "down", true, {key(.15f, -.1f, 0, 0), key(.05f, .2f, 0, .4f)}},
        {"blob", "attack", false, {key(0, .3f, 0, 1), key(.1f, -.2f, -10, 1)}},
        {"blob", "hurt", false, {key(0, .2f, 14, 1), key(0, .1f, 6, .6f)}},
        {"blob", "death", false, {key(0, .3f, 0, 1), key(0, .6f, 0, 1), key(0, .85f, 0, 1)}},
        {"blob", "spawn", false, {key(0, .9f, 0, 0), key(0, .2f, 0, 0)}},
        // Bats: bob, wings (1 up, -1 down), tilt, mouth.
        {"bat", "fly", true, {key(0, 1, 0, 0), key(.04f, 0, 0, 0), key(.06f, -1, 0, 0), key(.02f, 0, 0, 0)}},
        {"bat", "chase", true,
         {key(0, 1, -14, 1), key(.03f, 0, -14, 1), key(.05f, -1, -14, 1), key(.02f, 0, -14, 1)}},
        {"bat", "hurt", false, {key(.02f, .6f, 25, 1), key(0, .2f, 15, .6f)}},
        {"bat", "death", false, {key(0, .5f, 30, 1), key(-.1f, -.6f, 120, 1)}},
        // Fish: bob, tail swing, tilt, mouth.
        {"fish", "idle", true, {key(0, 1, 0, .2f), key(.03f, -1, 4, 1)}},
        {"fish", "attack", false, {key(0, 1, -10, 1), key(.02f, -1, -20, 1)}},
        {"fish", "death", false, {key(0, 0, 0, 1), key(0, 0, 170, 1)}},
        // Moles: how far out of the ground (1 out, 0 under), claws, tilt, mouth.
        {"mole", "idle", true, {key(0, 1, 0, 0), key(-.01f, 1, 0, 0)}},
        {"mole", "walk", true, {key(0, 1, 0, 0), key(.03f, 1, -6, .3f)}},
        {"mole", "dive", false, {key(0, 1, -20, 0), key(0, .45f, -35, 0), key(0, 0, -40, 0)}},
        {"mole", "surface", false, {key(0, 0, 20, 0), key(0, .5f, 10, .5f), key(.02f, 1, 0, .5f)}},
        {"mole", "attack", false, {key(0, 1, 10, .5f), key(.03f, 1, -18, 1), key(0, 1, -8, 1)}},
        {"mole", "hurt", false, {key(0, 1, 20, 1), key(0, 1, 10, .5f)}},
    };
    return all;
}

// The body plans that read the non-humanoid tracks.
const char* familyOf(const std::string& body) {
    // Any other body, including hero, humanoid, golem and bunny, gets the empty family and so uses
    // the humanoid tracks.
    for (const char* f : {"blob", "bat", "fish", "mole"})
        if (body == f) return f;
    return "";
}

// Both family and name must match, so asking for "idle" on a bat finds nothing and drawFigure
// reports an unknown pose.
const Track* findTrack(const std::string& family, const std::string& name) {
    for (const Track& t : tracks())
        if (family == t.family && name == t.name) return &t;
    return nullptr;
}

// A looping track of n keys spreads t over n segments, the last one blending back into key 0; a
// one-shot track uses n-1 segments and ends on its last key. Walk (4 keys, looping) at t=0.6: pos
// 2.4, i 2, f 0.4, blending key 2 toward key 3. At t=1: pos 4, i 3, f 1, which is key 0 again.
// Attack (3 keys) at t=1: pos 2, i 1, f 1, which is exactly key 2.
Pose sample(const Track& track, float t) {
    size_t n = track.keys.size();
    // Returning early for a single key also keeps n - 2 below from wrapping around for one-shot
    // tracks.
    if (n == 1) return track.keys[0];
    float pos = std::clamp(t, 0.0f, 1.0f) * float(track.loop ? n : n - 1);
    size_t i = std::min(size_t(pos), track.loop ? n - 1 : n - 2);
    float f = pos - float(i);
    const Pose& a = track.keys[i];
    const Pose& b = track.keys[(i + 1) % n];
    Pose out = a;
    for (float Pose::*field : kFields) out.*field = a.*field + (b.*field - a.*field) * f;
    return out;
}

// A 2D point or direction in figure units: x forward, y up.
struct V {
    float x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, float k) { return {a.x * k, a.y * k}; }
// A unit vector `deg` degrees forward of straight down.
V down(float deg) { return {std::sin(deg * kDeg), -std::cos(deg * kDeg)}; }
// A unit vector `deg` degrees forward of straight up.
V up(float deg) { return {std::sin(deg * kDeg), std::cos(deg * kDeg)}; }

// Figure units (x forward, y up from the ground) to pixels, with the whole body tilted about a pivot.
struct Frame {
    // ox and oy are the pixel position of the figure origin (ground below the hip), u is pixels
    // per figure unit, and dir is +1 or -1 to mirror x.
    float ox, oy, u, dir;
    V pivot{0, 0};
    float ca = 1, sa = 0;
    // The rotation is applied in figure space, before mirroring and scaling, so a mirrored figure
    // tilts the same way relative to where it faces. With ca 0, sa 1 and pivot (0, .4), the point
    // (0, .8) moves to (-.4, .4): it tips backwards. y is negated because image rows grow
    // downward.
    Point at(V p) const {
        V d = p - pivot;
        V r{pivot.x + d.x * ca - d.y * sa, pivot.y + d.x * sa + d.y * ca};
        return {ox + dir * r.x * u, oy - r.y * u};
    }
};

// Parts painted in order; each group gets one dark outline around the union of its parts.
class Sketch {
public:
    // outlinePx is the outline width already in pixels, unlike the figure-unit sizes passed to the
    // drawing helpers.
    Sketch(Frame f, Color outline, float outlinePx) : f_(f), outline_(outline), ow_(outlinePx) {}

    // Starts a new outlined group; groups paint in the order they were opened, so later ones cover
    // earlier ones.
    void group() { groups_.emplace_back(); }
    void add(Shape s, Color c) {
        // Parts added before any group() still get a group of their own.
        if (groups_.empty()) group();
        groups_.back().push_back({std::move(s), c});
    }
    // Both ends go through the Frame, so tilt and mirroring apply; the thickness is scaled from
    // figure units to pixels by u.
    void limb(V a, V b, float r, Color c) {
        Point pa = f_.at(a), pb = f_.at(b);
        add(segment(pa.first, pa.second, pb.first, pb.second, r * f_.u), c);
    }
    void disc(V p, float r, Color c) {
        Point q = f_.at(p);
        add(circle(q.first, q.second, r * f_.u), c);
    }
    void poly(std::initializer_list<V> pts, Color c, float round = 0) {
        std::vector<Point> px;
        for (V p : pts) px.push_back(f_.at(p));
        // A positive round grows the polygon outward by that many figure units, using the same
        // negative inset that paint uses for outlines.
        add(round > 0 ? inset(polygon(std::move(px)), -round * f_.u) : polygon(std::move(px)), c);
    }
    // A detail with no outline of its own (eyes, ribs, marks).
    void mark(Shape s, Color c) { marks_.push_back({std::move(s), c, groups_.size()}); }
    // Like disc but recorded as a mark, so it gets no outline and is not merged into the group's
    // union.
    void markDisc(V p, float r, Color c) {
        Point q = f_.at(p);
        mark(circle(q.first, q.second, r * f_.u), c);
    }
    void markLine(V a, V b, float r, Color c) {
        Point pa = f_.at(a), pb = f_.at(b);
        mark(segment(pa.first, pa.second, pb.first, pb.second, r * f_.u), c);
    }
    // Small crossed-out eyes of a defeated creature.
    void crossEye(V p, float r, Color c) {
        // Two diagonal strokes crossing at p, each reaching r along both axes, with thickness 0.35
        // r.
        markLine(p + V{-r, -r}, p + V{r, r}, r * 0.35f, c);
        markLine(p + V{-r, r}, p + V{r, -r}, r * 0.35f, c);
    }
    // Lets draw functions convert points to pixels themselves when they build marks from raw
    // shapes.
    const Frame& frame() const { return f_; }

    // Marks carry the group count at the time they were recorded, which only grows, so one forward
    // pass over marks_ keeps them in recording order.
    void paint(Painter& painter) const {
        Box all = painter.whole();
        size_t m = 0;
        for (size_t g = 0; g < groups_.size(); ++g) {
            const auto& parts = groups_[g];
            // An empty group, such as one opened only for marks, is skipped, and its marks wait
            // for the next non-empty group. The dazed stars therefore land on top of the shield or
            // front arm.
            if (parts.empty()) continue;
            Shape u = parts[0].shape;
            for (size_t i = 1; i < parts.size(); ++i) u = unite(u, parts[i].shape);
            // One outline around the union means touching parts of a group share a single outer
            // edge, with no outline between them.
            painter.fill(inset(u, -ow_), outline_, all);
            for (const Part& p : parts) painter.fill(p.shape, p.color, all);
            // Marks recorded while group g was the newest are painted right after it, above its
            // parts but below later groups.
            for (; m < marks_.size() && marks_[m].after <= g + 1; ++m) painter.fill(marks_[m].shape, marks_[m].color, all);
        }
        // Paints marks left after the last non-empty group, including any recorded after the final
        // group was opened.
        for (; m < marks_.size(); ++m) painter.fill(marks_[m].shape, marks_[m].color, all);
    }

private:
    struct Part {
        Shape shape;
        Color color;
    };
    struct Mark {
        Shape shape;
        Color color;
        size_t after;  // painted once this many groups are down
    };
    Frame f_;
    Color outline_;
    float ow_;
    std::vector<std::vector<Part>> groups_;
    std::vector<Mark> marks_;
};

// outline colour is stored in line; c1 to c4 are body-specific colours, and accent defaults to
// whatever c4 resolves to.
struct Palette {
    Color c1, c2, c3, c4, eye, line, metal, accent;
};

// ---- humanoid skeleton ----

struct Build {
    // Leg, torso and arm lengths, torso width, head radius and limb thickness, all in figure
    // units.
    const char* name;
    float leg, torso, width, head, arm, limb;
};

// Names are matched by buildOf; a humanoid can pick any of them through "build", while golem and
// bunny use their own.
const Build kBuilds[] = {
    {"hero", .34f, .25f, .11f, .19f, .3f, .05f},
    {"normal", .42f, .3f, .11f, .14f, .34f, .05f},
    {"thin", .42f, .28f, .07f, .15f, .34f, .032f},
    {"bulky", .36f, .32f, .16f, .13f, .36f, .07f},
    {"golem", .26f, .36f, .2f, .1f, .44f, .075f},
    {"bunny", .26f, .32f, .27f, .22f, .32f, .09f},
};

// An unknown build name falls back to kBuilds[1], "normal".
const Build& buildOf(const std::string& name) {
    for (const Build& b : kBuilds)
        if (name == b.name) return b;
    return kBuilds[1];
}

// Joint positions in figure units, computed by pose() from a Build and a sampled Pose.
struct Skeleton {
    V hip, neck, head, shoulder;
    V kneeF, footF, kneeB, footB;
    V elbowF, handF, elbowB, handB;
    float lean, foreF, foreB;  // torso and forearm angles, degrees forward of up / down
};

// Two equal bones from `root` reaching for `target`, the joint bent toward the front.
V bend(V root, V target, float bone) {
    // (-dir.y, dir.x) is the left normal of dir, which points forward (+x) for a limb reaching
    // down, so knees bend forward. With bone .2 and a target .3 away, h = sqrt(.04 - .0225) ≈ .132
    // from the midpoint.
    V d = target - root;
    // The floor on len avoids dividing by zero when the target sits on the root.
    float len = std::max(1e-4f, std::hypot(d.x, d.y));
    float reach = std::min(len, bone * 1.98f);
    V dir = d * (1 / len);
    V mid = root + dir * (reach / 2);
    // Capping reach at 1.98 bones keeps the square root positive and leaves a slight bend even at
    // full stretch.
    float h = std::sqrt(std::max(0.0f, bone * bone - reach * reach / 4));
    V joint = mid + V{-dir.y, dir.x} * h;
    // Keeps the joint at least .02 above the ground line, even when the geometry would put it
    // lower.
    joint.y = std::max(joint.y, 0.02f);
    return joint;
}

// Each leg bone is 0.52 of the leg length, so the two bones add up to slightly more than the hip
// height. For "normal" (leg .42), the bones total .4368, while the stance foot is about .426 from
// the hip, so the knees stay slightly bent.
Skeleton pose(const Build& b, const Pose& p) {
    Skeleton s;
    s.lean = p.lean;
    s.hip = {0, b.leg + p.hipY};
    float bone = b.leg * 0.52f;
    // Targets beyond two bone lengths are pulled onto that circle around the hip, so feet follow a
    // raised hip instead of stretching the leg.
    auto foot = [&](float fx, float fy) {
        V target{fx, fy};
        V d = target - s.hip;
        float len = std::hypot(d.x, d.y);
        return len > bone * 2 ? s.hip + d * (bone * 2 / len) : target;
    };
    s.footF = foot(p.fFx, p.fFy);
    s.footB = foot(p.fBx, p.fBy);
    s.kneeF = bend(s.hip, s.footF, bone);
    s.kneeB = bend(s.hip, s.footB, bone);
    // The neck follows the full lean, the head only 0.6 of it, and the shoulders sit at 88% of the
    // torso.
    s.neck = s.hip + up(p.lean) * b.torso;
    s.head = s.neck + up(p.lean * 0.6f) * (b.head * 0.85f);
    s.shoulder = s.hip + up(p.lean) * (b.torso * 0.88f);
    // Each arm has two equal halves. The upper arm swings armF from hanging, plus the torso lean;
    // the forearm adds the elbow bend on top.
    float half = b.arm / 2;
    s.elbowF = s.shoulder + down(p.armF + p.lean) * half;
    s.foreF = p.armF + p.lean + p.elbF;
    s.handF = s.elbowF + down(s.foreF) * half;
    s.elbowB = s.shoulder + down(p.armB + p.lean) * half;
    s.foreB = p.armB + p.lean + p.elbB;
    s.handB = s.elbowB + down(s.foreB) * half;
    return s;
}

struct Look {
    std::string head, gear;
    bool shield, cape, robe, bony, beard;
    float dazed = 0;  // stars of this size circle the head (1: head-sized): the moment a fighter is open to hits
};

// along points down the held item: the forearm direction turned by blade, so blade 0 continues the
// forearm line. Gear names not listed here ("none") leave an empty group, which paint skips.
void drawGear(Sketch& k, const Look& look, const Skeleton& s, const Pose& p, const Palette& c) {
    V h = s.handF;
    V along = down(s.foreF + p.blade);
    Color wood = rgb("#7a5230"), steel = rgb("#dfe4ee"), dark = rgb("#2a2a30");
    // Gear gets its own group so it is outlined separately from the front arm and drawn over it;
    // extra group() calls give heads and gems their own outline.
    k.group();
    if (look.gear == "sword") {
        k.limb(h - along * .06f, h + along * .27f, .028f, c.metal);
        k.limb(h + along * .25f, h + along * .31f, .012f, c.metal);
        V cross{-along.y, along.x};
        k.limb(h + along * .04f - cross * .06f, h + along * .04f + cross * .06f, .022f, rgb("#8a6a3a"));
    } else if (look.gear == "staff") {
        k.limb(h - along * .3f, h + along * .38f, .025f, wood);
        k.group();
        k.disc(h + along * .44f, .07f, c.c3);
    } else if (look.gear == "wand") {
        k.limb(h - along * .04f, h + along * .22f, .022f, steel);
        k.group();
        k.poly({h + along * .2f + V{-.05f, 0}, h + along * .34f, h + along * .2f + V{.05f, 0}, h + along * .14f},
               c.c3);
    } else if (look.gear == "hammer") {
        V tip = h + along * .3f;
        V cross{-along.y, along.x};
        k.limb(h - along * .05f, tip, .024f, wood);
        k.group();
        k.poly({tip - cross * .1f - along * .05f, tip + cross * .08f - along * .05f, tip + cross * .08f + along * .05f,
                tip - cross * .1f + along * .05f},
               c.c3, .01f);
    } else if (look.gear == "axe") {
        V tip = h + along * .32f;
        V cross{-along.y, along.x};
        k.limb(h - along * .05f, tip, .024f, wood);
        k.group();
        k.poly({tip - along * .02f, tip + cross * .14f + along * .06f, tip + cross * .16f - along * .08f,
                tip - along * .14f},
               c.c3);
    } else if (look.gear == "bow") {
        V cross{-along.y, along.x};
        V prev = h + cross * .26f - along * .03f;
        for (int i = 1; i <= 6; ++i) {
            float a = -1 + float(i) / 3;
            V next = h + cross * (a * .26f) + along * (.1f * (1 - a * a) - .03f);
            k.limb(prev, next, .02f, wood);
            prev = next;
        }
        k.markLine(h + cross * .26f - along * .03f, h - cross * .26f - along * .03f, .006f, rgb("#f0e8d8"));
    } else if (look.gear == "bomb") {
        k.disc(h + V{.04f, .04f}, .09f, dark);
        k.limb(h + V{.08f, .12f}, h + V{.11f, .17f}, .012f, rgb("#c8a060"));
        k.group();
        k.disc(h + V{.12f, .19f}, .03f, rgb("#ffd34a"));
    } else if (look.gear == "nozzle") {
        V fwd = down(s.foreF);
        k.limb(h - fwd * .04f, h + fwd * .22f, .04f, c.c3);
        k.limb(h + fwd * .22f, h + fwd * .26f, .055f, dark);
    }
}

// fwd is face-forward and top is head-up, both turned by 0.6 of the lean to match the head
// placement in pose(); the eye sits half a radius forward.
void drawHead(Sketch& k, const Look& look, const Skeleton& s, const Build& b, const Pose& p, const Palette& c) {
    V h = s.head;
    float r = b.head;
    V fwd = up(p.lean * 0.6f + 90), top = up(p.lean * 0.6f);
    V eye = h + fwd * (r * .5f) + top * (r * .1f);
    k.group();
    if (look.head == "hood") {
        k.poly({h - fwd * (r * 1.05f) + top * (r * .2f), h - fwd * (r * 1.5f) - top * (r * .35f),
                h - fwd * (r * .6f) - top * (r * .7f)},
               c.c1);
        k.disc(h - fwd * (r * .08f), r * 1.1f, c.c1);
        k.group();
        k.disc(h + fwd * (r * .3f) - top * (r * .05f), r * .68f, c.c2);
        k.markDisc(eye + fwd * (r * .15f), r * .13f, c.eye);
    } else if (look.head == "skull") {
        k.disc(h, r, c.c2);
        k.poly({h + fwd * (r * .05f) - top * (r * .5f), h + fwd * (r * .85f) - top * (r * .45f),
                h + fwd * (r * .75f) - top * (r * 1.0f), h + fwd * (r * .05f) - top * (r * .95f)},
               c.c2, .02f);
        k.markDisc(eye, r * .26f, rgb("#1a1420"));
        k.markLine(h + fwd * (r * .25f) - top * (r * .75f), h + fwd * (r * .75f) - top * (r * .75f), r * .05f,
                   rgb("#1a1420"));
    } else if (look.head == "helm") {
        k.disc(h, r * 1.05f, c.c3);
        k.poly({h - top * (r * .2f) - fwd * (r * 1.0f), h - top * (r * .2f) + fwd * (r * 1.1f),
                h - top * (r * 1.0f) + fwd * (r * .9f), h - top * (r * 1.0f) - fwd * (r * .9f)},
               c.c3, .02f);
        k.markLine(h + fwd * (r * .15f) + top * (r * .05f), h + fwd * (r * 1.0f) + top * (r * .05f), r * .12f,
                   rgb("#120e14"));
        k.group();
        k.limb(h + top * (r * .9f), h + top * (r * 1.4f) - fwd * (r * .6f), r * .22f, c.accent);
    } else if (look.head == "hat") {
        k.disc(h, r, c.c2);
        k.group();
        k.limb(h + top * (r * .45f) - fwd * (r * 1.35f), h + top * (r * .45f) + fwd * (r * 1.35f), r * .14f, c.c4);
        k.poly({h + top * (r * .45f) - fwd * (r * .75f), h + top * (r * .45f) + fwd * (r * .75f),
                h + top * (r * 1.3f) + fwd * (r * .45f), h + top * (r * 1.3f) - fwd * (r * .55f)},
               c.c4, .02f);
        k.markDisc(eye, r * .14f, c.eye);
    } else if (look.head == "mask") {
        for (float a : {-40.0f, -10.0f, 20.0f})
            k.limb(h, h + up(p.lean * 0.6f + a) * (r * 2.0f), r * .14f, c.c3);
        k.group();
        k.disc(h, r, c.c2);
        k.poly({h + fwd * (r * .2f) + top * (r * .7f), h + fwd * (r * 1.2f) + top * (r * .3f),
                h + fwd * (r * 1.15f) - top * (r * .7f), h + fwd * (r * .2f) - top * (r * .8f)},
               c.c4, .02f);
        k.markDisc(eye + fwd * (r * .2f), r * .18f, c.eye);
    } else {
        if (look.head == "horns")
            k.poly({h + top * (r * .6f) - fwd * (r * .2f), h + top * (r * 1.7f) + fwd * (r * .7f),
                    h + top * (r * .9f) + fwd * (r * .35f)},
                   rgb("#efe4c7"));
        k.disc(h, r, c.c2);
        if (look.head == "hair")
            k.poly({h - fwd * (r * 1.0f), h + top * (r * 1.05f) - fwd * (r * .1f), h + top * (r * .7f) + fwd * (r * .8f),
                    h - fwd * (r * .2f) + top * (r * .2f)},
                   c.c4, .02f);
        if (look.beard)
            k.poly({h + fwd * (r * .1f) - top * (r * .2f), h + fwd * (r * .95f) - top * (r * .3f),
                    h + fwd * (r * .4f) - top * (r * 1.35f)},
                   c.c4, .02f);
        // Crossed eyes only for a fully open pose with the hip dropped below -.1, which the
        // humanoid track set reaches only at the end of death.
        if (p.open >= 1 && p.hipY < -.1f)
            k.crossEye(eye, r * .16f, c.line);
        else
            k.markDisc(eye, r * .14f, c.eye);
    }
    // Three stars 120 degrees apart on an ellipse above the head; rot shifts their phase eight
    // times over, so dazed (rot ±8) swings them by 64 degrees.
    if (look.dazed > 0) {
        const float d = look.dazed;
        k.group();
        for (int i = 0; i < 3; ++i) {
            float a = float(i) * 120 + p.rot * 8;
            V at = h + top * (r * (.4f + .9f * d)) + V{std::cos(a * kDeg) * r * 1.1f * d, std::sin(a * kDeg) * r * .5f * d};
            Point q = k.frame().at(at);
            k.mark(starShape(q.first, q.second, r * .5f * d * k.frame().u, r * .22f * d * k.frame().u), rgb("#ffe45a"));
        }
    }
}

// Paint order runs back to front: cape, back arm, back leg, front leg, robe and torso, head,
// shield, front arm, and last the held gear.
void drawHumanoid(Sketch& k, const Build& b, const Look& look, const Pose& p, const Palette& c) {
    Skeleton s = pose(b, p);
    Color backArm = shade(c.c1, 0.72f), legs = c.c4, backLeg = shade(c.c4, 0.72f);
    Color skin = c.c2;
    float limb = b.limb;
    if (look.cape) {
        // The hem swings back as the torso leans forward; lean 16 gives sway .8 and places the hem
        // at (-.288, .004) from the hip.
        float sway = std::clamp(p.lean / 20, -0.5f, 1.2f);
        V hem = s.hip + V{-.16f - .16f * sway, -.06f + .08f * sway};
        k.group();
        k.poly({s.neck + V{.03f, 0}, s.neck - up(p.lean + 90) * .1f, hem, s.hip + V{-.02f, -.08f}}, c.c3, .02f);
    }
    // Back arm and back leg sit behind the body, a shade darker.
    k.group();
    k.limb(s.shoulder, s.elbowB, limb, look.bony ? shade(skin, .8f) : backArm);
    k.limb(s.elbowB, s.handB, limb * .9f, look.bony ? shade(skin, .8f) : backArm);
    k.disc(s.handB, limb * 1.1f, shade(skin, .8f));
    // Each limb is its own group, so the back leg's outline separates it from the back arm and the
    // front leg.
    k.group();
    k.limb(s.hip, s.kneeB, limb * 1.1f, look.bony ? shade(skin, .8f) : backLeg);
    k.limb(s.kneeB, s.footB, limb, look.bony ? shade(skin, .8f) : backLeg);
    k.limb(s.footB, s.footB + V{.06f, 0}, limb * .9f, shade(rgb("#3a2a20"), .8f));
    k.group();
    k.limb(s.hip, s.kneeF, limb * 1.1f, look.bony ? skin : legs);
    k.limb(s.kneeF, s.footF, limb, look.bony ? skin : legs);
    k.limb(s.footF, s.footF + V{.06f, 0}, limb * .9f, rgb("#3a2a20"));
    // Robe and torso share one group, so the robe and body get a single combined outline.
    k.group();
    if (look.robe) {
        V side = up(p.lean + 90);
        k.poly({s.neck - side * (b.width * .8f), s.neck + side * (b.width * .8f),
                s.hip + side * (b.width * 1.6f) + V{.04f, -b.leg * .8f}, s.hip - side * (b.width * 1.6f) + V{-.04f, -b.leg * .8f}},
               c.c1, .02f);
    }
    // The torso runs from half a width above the hip to 0.4 widths below the neck, with thickness
    // equal to the build's width.
    k.limb(s.hip + up(p.lean) * b.width * .5f, s.neck - up(p.lean) * b.width * .4f, b.width, look.bony ? skin : c.c1);
    if (look.bony) {
        // Bony bodies get three rib strokes at 45%, 62% and 79% up the torso; other bodies get a
        // single belt line instead.
        for (float f : {.45f, .62f, .79f}) {
            V m = s.hip + up(p.lean) * (b.torso * f);
            V side = up(p.lean + 90) * (b.width * .75f);
            k.markLine(m - side, m + side, .012f, rgb("#3a3226"));
        }
    } else {
        V side = up(p.lean + 90) * b.width;
        V belt = s.hip + up(p.lean) * (b.width * .6f);
        k.markLine(belt - side, belt + side, .02f, c.c4);
    }
    drawHead(k, look, s, b, p, c);
    // The shield hangs from the back hand but is drawn after the head, so it covers the torso.
    if (look.shield) {
        k.group();
        V sc = s.handB + V{.05f, .02f};
        k.poly({sc + V{-.05f, .13f}, sc + V{.09f, .13f}, sc + V{.09f, -.04f}, sc + V{.02f, -.14f}, sc + V{-.05f, -.04f}},
               c.c3, .015f);
        k.markDisc(sc + V{.02f, .02f}, .035f, c.accent);
    }
    // The front arm is the last body group, above the shield and head.
    k.group();
    k.limb(s.shoulder, s.elbowF, limb, look.bony ? skin : c.c1);
    k.limb(s.elbowF, s.handF, limb * .9f, look.bony ? skin : c.c1);
    k.disc(s.handF, limb * 1.1f, skin);
    drawGear(k, look, s, p, c);
}

// Stone golem: a heavy block body, long fists, a small head and a glowing core.
void drawGolem(Sketch& k, const Pose& p, const Palette& c) {
    // Always the golem build, so the hip pivot set in drawFigure matches this skeleton.
    const Build& b = buildOf("golem");
    Skeleton s = pose(b, p);
    Color back = shade(c.c2, .7f), moss = rgb("#5a9a4a");
    V side = up(p.lean + 90), upv = up(p.lean);
    auto arm = [&](V elbow, V hand, Color color) {
        k.group();
        k.limb(s.shoulder, elbow, b.limb * .8f, color);
        k.limb(elbow, hand, b.limb * 1.1f, color);
        k.poly({hand + V{-.07f, -.06f}, hand + V{.07f, -.06f}, hand + V{.07f, .06f}, hand + V{-.07f, .06f}}, color, .03f);
    };
    // The back arm comes first, in a darker shade; the front arm is drawn last, over the head.
    arm(s.elbowB, s.handB, back);
    k.group();
    k.limb(s.hip, s.kneeB, b.limb * 1.2f, shade(c.c4, .75f));
    k.limb(s.kneeB, s.footB, b.limb * 1.3f, shade(c.c4, .75f));
    k.group();
    k.limb(s.hip, s.kneeF, b.limb * 1.2f, c.c4);
    k.limb(s.kneeF, s.footF, b.limb * 1.3f, c.c4);
    k.group();
    V h = s.hip;
    k.poly({h - side * .13f, h + side * .13f, h + side * .24f + upv * .3f, h + side * .12f + upv * .4f,
            h - side * .16f + upv * .4f, h - side * .26f + upv * .28f},
           c.c1, .03f);
    // The core grows with open: radius .055 when closed, .085 at open 1.
    k.markDisc(h + upv * .2f + side * .04f, .055f + .03f * p.open, c.c3);
    k.markLine(h + upv * .33f - side * .17f, h + upv * .25f - side * .07f, .012f, shade(c.c1, .6f));
    k.markLine(h + upv * .1f + side * .12f, h + upv * .04f + side * .04f, .012f, shade(c.c1, .6f));
    k.markDisc(h + upv * .39f - side * .1f, .05f, moss);
    k.group();
    V hd = s.neck + upv * .02f + side * .1f;
    k.poly({hd - side * .07f, hd + side * .08f, hd + side * .08f + upv * .11f, hd - side * .06f + upv * .12f}, c.c2, .02f);
    k.markLine(hd + upv * .06f + side * .01f, hd + upv * .06f + side * .07f, .016f, c.eye);
    arm(s.elbowF, s.handF, c.c2);
    k.markDisc(s.shoulder + upv * .02f, .045f, moss);
}

// The bunny boss: a round body on stubby legs, a big head with long ears, and paws.
void drawBunny(Sketch& k, const Look& look, const Pose& p, const Palette& c) {
    const Build& b = buildOf("bunny");
    Skeleton s = pose(b, p);
    Color back = shade(c.c1, .78f);
    V upv = up(p.lean), side = up(p.lean + 90);
    k.group();
    k.limb(s.shoulder, s.elbowB, b.limb, back);
    k.limb(s.elbowB, s.handB, b.limb, back);
    k.group();
    k.limb(s.hip, s.kneeB, b.limb * 1.3f, back);
    k.limb(s.kneeB, s.footB, b.limb * 1.1f, back);
    k.limb(s.footB, s.footB + V{.1f, 0}, b.limb, back);
    k.group();
    k.limb(s.hip, s.kneeF, b.limb * 1.3f, c.c1);
    k.limb(s.kneeF, s.footF, b.limb * 1.1f, c.c1);
    k.limb(s.footF, s.footF + V{.1f, 0}, b.limb, c.c1);
    k.group();
    k.disc(s.hip + upv * .06f, .22f, c.c1);
    k.limb(s.hip + upv * .1f, s.neck - upv * .06f, b.width, c.c1);
    k.markLine(s.hip + upv * .14f + side * .02f, s.neck - upv * .1f + side * .02f, b.width * .6f, c.c2);
    V h = s.head;
    float r = b.head;
    // Ears droop 25 degrees per unit of open, plus 30 whenever rot is nonzero, and the front ear
    // droops 1.6 times as far. At open 1 and rot 0, the back ear tilts back by an extra 25 degrees
    // and the front ear by 40.
    float droop = p.open * 25 + (p.rot != 0 ? 30 : 0);
    k.group();
    // Both ears share one group, so they get one outline and sit behind the head disc.
    for (float a : {-18.0f, 8.0f}) {
        float ang = p.lean * 0.6f + a - droop * (a < 0 ? 1.0f : 1.6f);
        V base = h + up(ang) * (r * .6f);
        V tip = base + up(ang) * (r * 1.6f);
        k.limb(base, tip, r * .28f, c.c1);
        k.markLine(base + up(ang) * (r * .3f), tip - up(ang) * (r * .15f), r * .12f, c.c3);
    }
    k.group();
    k.disc(h, r, c.c1);
    // The face points forward of the lean, the same direction side uses for the body.
    V fwd = side;
    V eye = h + fwd * (r * .45f) + upv * (r * .15f);
    k.disc(h + fwd * (r * .7f) - upv * (r * .35f), r * .42f, c.c2);
    if (p.open >= 1 && p.hipY < -.1f)
        k.crossEye(eye, r * .16f, c.line);
    else
        k.markDisc(eye, r * .16f, c.eye);
    k.markDisc(h + fwd * (r * 1.05f) - upv * (r * .2f), r * .1f, c.c3);
    // The mouth appears once open passes .3 and grows to radius .3 r at open 1.
    if (p.open > .3f)
        k.markDisc(h + fwd * (r * .85f) - upv * (r * .6f), r * (.12f + .18f * p.open), rgb("#5a1020"));
    // Stars are marks recorded while the head group is newest, so they paint over the head and
    // under the front paw.
    if (look.gear == "stars")
        for (int i = 0; i < 3; ++i) {
            float a = float(i) * 120 + p.rot * 8;
            V at = h + upv * (r * 1.2f) + V{std::cos(a * kDeg) * r * .9f, std::sin(a * kDeg) * r * .25f};
            Point q = k.frame().at(at);
            k.mark(starShape(q.first, q.second, r * .22f * k.frame().u, r * .09f * k.frame().u), rgb("#ffe45a"));
        }
    k.group();
    k.limb(s.shoulder, s.elbowF, b.limb, c.c1);
    k.limb(s.elbowF, s.handF, b.limb, c.c1);
    k.disc(s.handF, b.limb * 1.3f, c.c1);
}

// Blobs: a squashy dome with eyes; a flame tuft when `look.head` is "flame".
void drawBlob(Sketch& k, const Look& look, const Pose& p, const Palette& c) {
    // fFy squashes the dome: positive is wider and flatter. At .35, hw is .605 and hh is about
    // .302; at -.25, hw is .425 and hh .504.
    float squash = p.fFy;
    float hw = .5f * (1 + squash * .6f), hh = .42f * (1 - squash * .8f);
    V base{0, p.hipY};
    k.group();
    // Flame tufts come first in the group, behind the dome: three large red tongues, then three
    // smaller ones in c3 over them, leaning against rot.
    if (look.head == "flame") {
        for (int layer = 0; layer < 2; ++layer)
            for (float a : {-28.0f, 0.0f, 28.0f}) {
                float size = layer == 0 ? 1.0f : 0.6f;
                // Roots spread ±.112 sideways from the dome's centre line, at 1.6 times its
                // half-height.
                V root = base + V{a * .004f, hh * 1.6f};
                V tip = root + up(a - p.rot) * ((.42f + .18f * (a == 0)) * size);
                k.poly({root + V{-.16f * size, -.04f}, tip, root + V{.16f * size, -.04f}}, layer == 0 ? rgb("#ff4a1a") : c.c3,
                       .02f);
            }
    }
    V mid = base + V{0, hh};
    k.poly({mid + V{-hw, -hh}, mid + V{hw, -hh}, mid + V{hw * .85f, hh * .2f}, mid + V{hw * .45f, hh * .95f},
            mid + V{-hw * .45f, hh * .95f}, mid + V{-hw * .85f, hh * .2f}},
           c.c1, .08f);
    k.markDisc(mid + V{-hw * .35f, hh * .55f}, hw * .16f, shade(c.c1, 1.5f));
    V eye = mid + V{hw * .35f, hh * .25f};
    // Crossed eyes need a full open and a squash above .5, which the blob death track reaches in
    // its last key (.85).
    if (p.open >= 1 && squash > .5f) {
        k.crossEye(eye, .06f, c.line);
        k.crossEye(eye + V{-.2f, 0}, .06f, c.line);
    } else {
        for (V e : {eye, eye + V{-.2f, 0}}) {
            k.markDisc(e, .075f, rgb("#ffffff"));
            k.markDisc(e + V{.025f, 0}, .04f, c.eye);
        }
    }
    // A dark mouth shows once the mouth value passes .2 and grows with it.
    if (p.armF > .2f) k.markDisc(mid + V{hw * .3f, -hh * .35f}, .03f + .06f * p.armF, shade(c.c1, .35f));
}

// Bats: a round body with ears and two webbed wings, wings up at 1 and down at -1.
void drawBat(Sketch& k, const Pose& p, const Palette& c) {
    // The body floats at .5 plus the bob; the bat plan's base of 0 puts the ground line at the
    // bottom edge of the image.
    V body{0, .5f + p.hipY};
    float flap = p.fFy;
    k.group();
    // Both wings share the first group, so they sit behind the body; the back wing (side -1) is
    // shaded darker.
    for (float side : {-1.0f, 1.0f}) {
        V shoulder = body + V{side * .08f, .06f};
        V elbow = shoulder + V{side * .28f, .12f + .22f * flap};
        V tip = elbow + V{side * .28f, -.04f + .3f * flap};
        Color wing = side < 0 ? shade(c.c1, .75f) : c.c1;
        k.poly({shoulder, elbow, tip, elbow + V{side * .04f, -.22f + .1f * flap}, shoulder + V{side * .14f, -.16f}},
               wing);
    }
    k.group();
    k.poly({body + V{.02f, .1f}, body + V{.06f, .28f}, body + V{.12f, .12f}}, c.c2);
    k.poly({body + V{-.1f, .1f}, body + V{-.08f, .28f}, body + V{-.01f, .12f}}, c.c2);
    k.disc(body, .16f, c.c2);
    V eye = body + V{.08f, .04f};
    // Only the death track takes rot past 90: it goes from 30 to 120, so the eyes cross once t
    // passes 2/3.
    if (p.rot > 90) {
        k.crossEye(eye, .04f, c.line);
    } else {
        k.markDisc(eye, .04f, c.eye);
        k.markDisc(eye + V{-.1f, 0}, .035f, c.eye);
    }
    // A single white fang shows once the mouth value passes .2.
    if (p.armF > .2f) {
        k.mark(polygon({k.frame().at(body + V{.02f, -.07f}), k.frame().at(body + V{.05f, -.14f}),
                        k.frame().at(body + V{.08f, -.07f})}),
               rgb("#ffffff"));
    }
}

// Piranhas: a deep body with a forked tail, a big jaw of teeth when the mouth opens.
void drawFish(Sketch& k, const Pose& p, const Palette& c) {
    // The tail swings by fFy times .12, and armF opens the jaw, moving the lower lip and the teeth
    // down.
    V m{0, .42f + p.hipY};
    float tail = p.fFy * .12f, mouth = p.armF;
    k.group();
    k.poly({m + V{-.38f, 0}, m + V{-.62f, .22f + tail}, m + V{-.54f, 0 + tail}, m + V{-.62f, -.2f + tail}}, c.c3);
    k.poly({m + V{-.05f, .22f}, m + V{.05f, .4f}, m + V{.18f, .2f}}, c.c3);
    k.group();
    k.poly({m + V{-.44f, 0}, m + V{-.2f, .3f}, m + V{.2f, .3f}, m + V{.44f, .06f + .04f * mouth},
            m + V{.2f, -.02f + .02f * mouth}, m + V{.42f, -.1f - .08f * mouth}, m + V{.22f, -.3f}, m + V{-.2f, -.28f}},
           c.c1, .03f);
    k.mark(polygon({k.frame().at(m + V{-.2f, -.05f}), k.frame().at(m + V{.34f, -.08f}),
                    k.frame().at(m + V{.2f, -.28f}), k.frame().at(m + V{-.18f, -.26f})}),
           c.c2);
    for (float x : {.24f, .31f, .38f})
        k.mark(polygon({k.frame().at(m + V{x - .03f, -.03f - .07f * mouth}), k.frame().at(m + V{x + .03f, -.03f - .07f * mouth}),
                        k.frame().at(m + V{x, .03f - .05f * mouth})}),
               rgb("#ffffff"));
    V eye = m + V{.22f, .14f};
    // The fish death track turns rot from 0 to 170, so the eyes cross once t passes about .53.
    if (p.rot > 90)
        k.crossEye(eye, .05f, c.line);
    else {
        k.markDisc(eye, .06f, rgb("#fff4c0"));
        k.markDisc(eye + V{.015f, 0}, .03f, c.eye);
    }
}

// Moles: a round digger with a pointed snout and big front claws, rising out of a dirt mound.
void drawMole(Sketch& k, const Pose& p, const Palette& c) {
    // out of 0 puts the body centre at -.35, below ground; 1 lifts it to .35. The mound drawn last
    // hides whatever lies below it.
    float out = std::clamp(p.fFy, 0.0f, 1.0f);
    V m{0, -.35f + .7f * out + p.hipY};
    float claw = p.armF;
    k.group();
    k.disc(m + V{-.08f, .1f}, .34f, c.c1);
    k.poly({m + V{.16f, .26f}, m + V{.5f, .12f}, m + V{.16f, .0f}}, c.c1, .03f);
    k.group();
    k.markDisc(m + V{.5f, .12f}, .05f, c.c3);
    k.markDisc(m + V{.2f, .2f}, .035f, c.eye);
    k.markLine(m + V{-.3f, .0f}, m + V{-.1f, .1f}, .012f, shade(c.c1, .7f));
    V paw = m + V{.22f, -.1f + .18f * claw};
    k.group();
    k.disc(paw, .09f, c.c2);
    for (float a : {-30.0f, 0.0f, 30.0f}) k.limb(paw, paw + up(90 + a - 40 * claw) * .14f, .022f, c.c4);
    // The mound hides what is below ground.
    k.group();
    // The mound is taller when the mole is under: .12 when fully out, .30 when fully under.
    float mh = .12f + .18f * (1 - out);
    k.poly({V{-.62f, 0}, V{-.4f, mh}, V{.0f, mh * 1.2f}, V{.4f, mh}, V{.62f, 0}}, c.c4, .03f);
    for (float x : {-.3f, .05f, .35f}) k.markDisc(V{x, mh * .5f}, .035f, shade(c.c4, .7f));
}

// unit is the pixels per figure unit before scale; base is how far the ground sits above the image
// bottom.
struct BodyPlan {
    const char* name;
    float unit, base;  // defaults: figure height in points, ground above the frame bottom
};

// bat and fish use base 0, so their figures are placed from the very bottom edge of the image.
const BodyPlan kBodies[] = {{"hero", 62, 1.5f}, {"humanoid", 40, 1.5f}, {"golem", 50, 1.5f}, {"bunny", 130, 3},
                            {"blob", 26, 1.5f}, {"bat", 32, 0},         {"fish", 26, 0},     {"mole", 30, 2}};

}  // namespace

// Reads body, pose, t, dx, base, unit, face and ow, the colour keys, and the Look flags from p.
// Unit 40 at scale 2 gives 80 pixels per figure unit. Unknown bodies or poses fail with error set,
// before anything is painted.
bool drawFigure(Painter& painter, const Params& p, float scale, std::string& error) {
    std::string body = p.text("body", "humanoid");
    const BodyPlan* plan = nullptr;
    for (const BodyPlan& b : kBodies)
        if (body == b.name) plan = &b;
    if (!plan) {
        error = "unknown figure body '" + body + "'";
        return false;
    }
    std::string poseName = p.text("pose", "idle");
    const Track* track = findTrack(familyOf(body), poseName);
    if (!track) {
        error = "unknown " + body + " pose '" + poseName + "'";
        return false;
    }
    Pose pose = sample(*track, p.number("t", 0));
    float w = float(painter.image().width()), h = float(painter.image().height());
    // The origin is the horizontal centre shifted by dx, with the ground base points above the
    // bottom; a negative face mirrors the figure.
    Frame f{w / 2 + p.number("dx", 0) * scale, h - p.number("base", plan->base) * scale, p.number("unit", plan->unit) * scale,
            p.number("face", 1) < 0 ? -1.0f : 1.0f};
    // Hero, humanoid, golem and bunny have the empty family.
    bool humanoid = familyOf(body)[0] == '\0';
    // Humanoid-family bodies pivot at their build's hip height and the others at .4; moles are
    // never rotated by the frame.
    if (pose.rot != 0 && body != "mole") {
        f.pivot = humanoid ? V{0, buildOf(body == "humanoid" ? p.text("build", "normal") : body).leg} : V{0, .4f};
        f.ca = std::cos(pose.rot * kDeg);
        f.sa = std::sin(pose.rot * kDeg);
    }
    // accent reads "accent" and otherwise falls back to the c4 value, whether given or default.
    Palette c{p.color("c1", rgb("#c8502a")), p.color("c2", rgb("#f2c9a0")), p.color("c3", rgb("#dfe4ee")),
              p.color("c4", rgb("#4a3426")), p.color("eye", rgb("#1a1420")), p.color("outline", rgb("#1a1420")),
              p.color("metal", rgb("#dfe4ee")), p.color("accent", p.color("c4", rgb("#4a3426")))};
    // Hero defaults to a hood, a sword and a cape; every other body defaults to bald, no gear and
    // no cape.
    Look look{p.text("head", body == "hero" ? "hood" : "bald"), p.text("gear", body == "hero" ? "sword" : "none"),
              p.number("shield", 0) != 0, p.number("cape", body == "hero") != 0, p.number("robe", 0) != 0,
              p.number("bony", 0) != 0, p.number("beard", 0) != 0, p.number("dazed", 0)};
    // The outline width is given in points, like the other sizes, and becomes pixels through
    // scale.
    Sketch k(f, c.line, p.number("ow", 1.0f) * scale);
    // The final else can only be mole, because unknown bodies were rejected above.
    if (body == "hero" || body == "humanoid")
        drawHumanoid(k, buildOf(body == "hero" ? "hero" : p.text("build", "normal")), look, pose, c);
    else if (body == "golem")
        drawGolem(k, pose, c);
    else if (body == "bunny")
        drawBunny(k, look, pose, c);
    else if (body == "blob")
        drawBlob(k, look, pose, c);
    else if (body == "bat")
        drawBat(k, pose, c);
    else if (body == "fish")
        drawFish(k, pose, c);
    else
        drawMole(k, pose, c);
    // Nothing reaches the painter until every shape has been recorded, so the group outlines are
    // computed over complete groups.
    k.paint(painter);
    return true;
}

}  // namespace bundlegen
