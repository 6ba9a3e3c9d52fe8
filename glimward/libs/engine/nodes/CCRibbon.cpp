/*
 * Builds a textured band out of CCRibbonSegment blocks. addPointAt turns each new position into a
 * pair of edge vertices, set across the direction of travel, and appends them with a creation time
 * to the newest segment; it opens another segment once that one holds 50 points. update advances
 * the clock that fade compares those times against. draw hands each segment's arrays to the
 * fixed-function GL client arrays as one triangle strip. Segments whose points have all faded move
 * to a second array and come back through takeSegment when a new one is needed.
 */
#include "nodes/CCRibbon.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/CGPointExtension.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

// ---- segment ----

bool CCRibbonSegment::init() {
    reset();
    return true;
}

// takeSegment calls this before reuse. The point arrays keep their old contents; only indices from
// begin up to end are ever read.
void CCRibbonSegment::reset() {
    end = 0;
    begin = 0;
    finished = false;
}

// The pointer is cut to its low 32 bits for the hexadecimal field, and the 96-byte buffer
// truncates longer text.
std::string CCRibbonSegment::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %08X | end = %i, begin = %i>", className().c_str(),
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), static_cast<int>(end),
                  static_cast<int>(begin));
    return text;
}

// Each point owns 8 colour bytes: RGBA for its left vertex, then RGBA for its right. alive is the
// fraction of fadeTime that has passed since the point was created. With fadeTime 2, curTime 5 and
// creationTime 4, alive is 0.5 and the alpha is 255 - 127.5, truncated to 127. With creationTime
// 2, alive is 1.5, so the alpha is 0 and begin moves past that point.
bool CCRibbonSegment::fade(float curTime, float fadeTime, ccColor4B color) {
    // begin reaches 50 only after the segment was filled and every point in it faded; finished
    // then lets addPointAt move the segment to the reuse list.
    if (begin >= kCCRibbonSegmentPoints) {
        finished = true;
        return false;
    }
    // At time zero nothing has aged, so the colours and begin stay as they are, and draw uses one
    // flat colour instead.
    if (curTime == 0) return true;
    for (unsigned i = begin; i < end; ++i) {
        uint8_t* c = &colors[i * 8];
        c[0] = c[4] = color.r;
        c[1] = c[5] = color.g;
        c[2] = c[6] = color.b;
        const float alive = (curTime - creationTime[i]) / fadeTime;
        // Not-a-number (no fade time at the moment of creation) counts as faded too.
        if (!(alive <= 1)) {
            ++begin;
            c[3] = c[7] = 0;
        } else {
            // std::max stops a creation time later than curTime from pushing the alpha above 255.
            c[3] = c[7] = static_cast<uint8_t>(255 - std::max(alive, 0.0f) * 255);
        }
    }
    return true;
}

// Relies on CCRibbon::draw having turned the colour array off, so that the flat colour at time
// zero takes effect. Otherwise the colour array starts at the first living point, matching the
// vertex and texture offsets below.
void CCRibbonSegment::draw(float curTime, float fadeTime, ccColor4B color) {
    if (!fade(curTime, fadeTime, color)) return;
    if (curTime == 0) {
        glColor4ub(color.r, color.g, color.b, color.a);
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, &colors[begin * 8]);
    }
    // fade may have moved begin all the way up to end, leaving nothing to draw.
    if (end <= begin) return;
    glVertexPointer(3, GL_FLOAT, 0, &verts[begin * 6]);
    glTexCoordPointer(2, GL_FLOAT, 0, &coords[begin * 4]);
    // Each point gives two vertices: with begin 3 and end 10, the strip has 14 vertices, or 7 edge
    // pairs.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>((end - begin) * 2));
}

// ---- ribbon ----

CCRibbon* CCRibbon::ribbonWithWidth(float width, const std::string& image, float length, ccColor4B color,
                                    float fade) {
    CCRibbon* ribbon = new CCRibbon();
    return ccAutoreleased(ribbon, ribbon->initWithWidth(width, image, length, color, fade));
}

bool CCRibbon::initWithWidth(float width, const std::string& image, float length, ccColor4B color, float fade) {
    if (!CCNode::init()) return false;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image);
    if (!texture) {
        platform::logLine("CCRibbon: cannot load the image \"" + image + "\"");
        return false;
    }
    // Repeating needs a texture the image fills: sides that are powers of two.
    if (texture->contentSizeInPixels().width != texture->pixelsWide() ||
        texture->contentSizeInPixels().height != texture->pixelsHigh()) {
        platform::logLine("CCRibbon: the image \"" + image + "\" does not have power-of-two sides");
        return false;
    }
    // The two arrays are retained here and released by the destructor. The first segment is
    // released once it is added, so segments_ holds the reference that new gave.
    segments_ = CCArray::arrayWithCapacity(4);
    segments_->retain();
    deletedSegments_ = CCArray::arrayWithCapacity(4);
    deletedSegments_->retain();
    CCRibbonSegment* first = new CCRibbonSegment();
    first->init();
    segments_->addObject(first);
    first->release();

    textureLength_ = length;
    color_ = color;
    fadeTime_ = fade;
    // The first addPointAt overwrites lastLocation_ and lastWidth_; that call only records the
    // start.
    lastLocation_ = CGPointZero;
    lastWidth_ = width / 2;
    texVPos_ = 0;
    curTime_ = 0;
    delta_ = 0;
    pastFirstPoint_ = false;
    // Straight alpha blending. draw switches to this pair around the segments and back afterwards.
    blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setTexture(texture);
    // GL_REPEAT lets v grow past 1 as texVPos_ accumulates, so the image tiles along the band.
    ccTexParams params{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    texture->setTexParameters(params);
    return true;
}

CCRibbon::~CCRibbon() {
    if (segments_) segments_->release();
    if (deletedSegments_) deletedSegments_->release();
    if (texture_) texture_->release();
}

// Retaining before releasing keeps the texture alive when the same one is set again.
void CCRibbon::setTexture(CCTexture2D* texture) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    if (texture_) setContentSizeInPixels(texture_->contentSizeInPixels());
}

CGPoint CCRibbon::rotatePoint(CGPoint p, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return CGPointMake(p.x * c - p.y * s, p.x * s + p.y * c);
}

// The dot product of p - l1 with a perpendicular of the line, which is zero on the line. For l1
// (0,0) and l2 (1,0) the perpendicular is (0,-1), so p = (0,1) gives -1.
float CCRibbon::sideOfLine(CGPoint p, CGPoint l1, CGPoint l2) {
    const CGPoint perpendicular = CGPointMake(-(l1.y - l2.y), l1.x - l2.x);
    return ccpDot(ccpSub(p, l1), perpendicular);
}

CCRibbonSegment* CCRibbon::lastSegment() const {
    return static_cast<CCRibbonSegment*>(segments_->lastObject());
}

// A finished segment for reuse, else a new one; retained once for the caller.
CCRibbonSegment* CCRibbon::takeSegment() {
    // Taken from the front of the reuse list. It is retained first, so removing it from that array
    // does not free it.
    if (deletedSegments_->count() > 0) {
        CCRibbonSegment* segment = static_cast<CCRibbonSegment*>(deletedSegments_->objectAtIndex(0));
        segment->retain();
        deletedSegments_->removeObjectAtIndex(0);
        segment->reset();
        return segment;
    }
    CCRibbonSegment* segment = new CCRibbonSegment();
    segment->init();
    return segment;
}

void CCRibbon::addPointAt(CGPoint location, float width) {
    // Converted to pixels, the unit of lastLocation_ and of the vertices.
    location = ccpMult(location, __ccContentScaleFactor);
    const float h = width / 2;
    // The first call has no previous point to give a direction, so it only stores the start.
    if (!pastFirstPoint_) {
        lastWidth_ = h;
        lastLocation_ = location;
        pastFirstPoint_ = true;
        return;
    }
    // The angle of the step back to the previous point, plus a quarter turn, points across the
    // band. Moving from (0,0) to (10,0), the angle is pi and r is 3pi/2; (-h,0) turned by r is
    // (0,h), so p1 is (10,h) and p2 is (10,-h).
    const float r = ccpToAngle(ccpSub(lastLocation_, location)) + 1.5707964f;
    const CGPoint p1 = ccpAdd(location, rotatePoint(CGPointMake(-h, 0), r));
    const CGPoint p2 = ccpAdd(location, rotatePoint(CGPointMake(h, 0), r));
    // v advances by the distance over textureLength_: a 32-pixel step with length 64 adds 0.5.
    const float tend = texVPos_ + ccpDistance(lastLocation_, location) / textureLength_;

    // Every faded-out segment but the one being filled goes back for reuse.
    for (uint32_t i = 0; i + 1 < segments_->count();) {
        // The segment is added to deletedSegments_ before it is removed, so an array holds it
        // throughout. After a removal, i stays put because the next segment shifts into that
        // index. The loop bound leaves out the last segment, which is the one receiving points.
        CCRibbonSegment* segment = static_cast<CCRibbonSegment*>(segments_->objectAtIndex(i));
        if (segment->finished) {
            deletedSegments_->addObject(segment);
            segments_->removeObjectAtIndex(i);
        } else {
            ++i;
        }
    }

    CCRibbonSegment* seg = lastSegment();
    if (seg->end >= CCRibbonSegment::kCCRibbonSegmentPoints) {
        // The new segment starts with the full one's last point, so that the band has no gap.
        CCRibbonSegment* next = takeSegment();
        // Colours are not copied; fade writes them from the creation time before the next draw.
        const unsigned last = seg->end - 1;
        next->creationTime[0] = seg->creationTime[last];
        for (int k = 0; k < 6; ++k) next->verts[k] = seg->verts[last * 6 + k];
        for (int k = 0; k < 4; ++k) next->coords[k] = seg->coords[last * 4 + k];
        next->end = 1;
        segments_->addObject(next);
        // From here segments_ holds the reference that takeSegment gave.
        next->release();
        seg = next;
    }
    // Only the very first segment can be empty here, since every other one starts with end 1. Its
    // first edge pair is built at the previous location with the previous width, but with the
    // current angle, and is dated one time step back.
    if (seg->end == 0) {
        const CGPoint q1 = ccpAdd(lastLocation_, rotatePoint(CGPointMake(-lastWidth_, 0), r));
        const CGPoint q2 = ccpAdd(lastLocation_, rotatePoint(CGPointMake(lastWidth_, 0), r));
        seg->creationTime[0] = curTime_ - delta_;
        const float verts[6] = {q1.x, q1.y, 0, q2.x, q2.y, 0};
        const float coords[4] = {0, texVPos_, 1, texVPos_};
        std::copy(verts, verts + 6, seg->verts);
        std::copy(coords, coords + 4, seg->coords);
        seg->end = 1;
    }
    const unsigned i = seg->end;
    seg->creationTime[i] = curTime_;
    const float verts[6] = {p1.x, p1.y, 0, p2.x, p2.y, 0};
    const float coords[4] = {0, tend, 1, tend};
    std::copy(verts, verts + 6, seg->verts + i * 6);
    std::copy(coords, coords + 4, seg->coords + i * 4);
    // The new point becomes the previous point for the next call.
    texVPos_ = tend;
    lastLocation_ = location;
    lastPoint1_ = p1;
    lastPoint2_ = p2;
    lastWidth_ = h;
    seg->end += 1;
}

// delta_ keeps the last step so that the band's first point can be dated one step earlier.
void CCRibbon::update(float delta) {
    curTime_ += delta;
    delta_ = delta;
}

void CCRibbon::draw() {
    if (!segments_ || segments_->count() == 0) return;
    // Turned off so that segments drawn at time zero use the flat colour; each segment turns it on
    // itself when it needs per-point colours.
    glDisableClientState(GL_COLOR_ARRAY);
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    // The pair GL_ONE, GL_ONE_MINUS_SRC_ALPHA is taken as the state already set. Only a different
    // pair is applied, and afterwards that pair is put back.
    const bool newBlend = blendFunc_.src != GL_ONE || blendFunc_.dst != GL_ONE_MINUS_SRC_ALPHA;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    for (NSObject* object : *segments_) static_cast<CCRibbonSegment*>(object)->draw(curTime_, fadeTime_, color_);
    if (newBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Turned back on after the segments, whatever state they left it in.
    glEnableClientState(GL_COLOR_ARRAY);
}

}  // namespace glimward
