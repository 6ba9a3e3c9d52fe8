/*
 * Turns the frame size and an optional design resolution into a letterboxed viewport, and maps GL
 * view ports, scissors and touch points through it. Touches are tracked in module-level state
 * shared by every view: a slot array of CCTouch objects, a bit mask of used slots, and a map from
 * platform id to slot. Begin fills that state, end and cancel empty it, and resetTouchSlots clears
 * it. Each touch handler builds a fresh CCSet, hands it to the delegate, then releases it.
 */
#include "CCEGLViewProtocol.h"

#include "CCDirector.h"
#include "CCSet.h"
#include "CCTouch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// Shared by every view: which slot holds which platform touch.
CCTouch* touchSlots[kCCMaxTouches] = {};
// Bit i is set exactly when touchSlots[i] holds a live touch; the five slots fit in the low bits.
unsigned int usedSlotBits = 0;

std::unordered_map<int, int>& slotOfTouchId() {
    static std::unordered_map<int, int> table;
    return table;
}

// Takes the lowest free slot first: with bits 0b01011 used it marks and returns 2, and it returns
// -1 when all are taken.
int takeFreeSlot() {
    for (int i = 0; i < kCCMaxTouches; ++i) {
        if (!(usedSlotBits & (1u << i))) {
            usedSlotBits |= 1u << i;
            return i;
        }
    }
    return -1;
}

// slotOut is written only when the id is known.
CCTouch* liveTouch(int platformId, int* slotOut) {
    auto found = slotOfTouchId().find(platformId);
    if (found == slotOfTouchId().end())
        return nullptr;
    *slotOut = found->second;
    return touchSlots[found->second];
}

}  // namespace

CCSize CCEGLViewProtocol::getSize() {
    return m_bDesignResolution ? m_obDesignResolutionSize : m_obScreenSize;
}

// Only the viewport size is replaced; its origin, the design flag and m_fScaleFactor keep their
// values, so a design resolution must be set again to refit the new frame.
void CCEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = CCSize(width, height);
    m_obViewPortRect.size = m_obScreenSize;
}

CCSize CCEGLViewProtocol::getFrameSize() { return m_obScreenSize; }

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height) {
    if (width == 0.0f || height == 0.0f)
        return;
    m_obDesignResolutionSize = CCSize(width, height);
    // The smaller ratio keeps the whole design area visible and centred. A 1024x768 frame with a
    // 480x320 design gives scale 2.133, a 1024x682.7 viewport and origin (0, 42.7).
    m_fScaleFactor = std::min(m_obScreenSize.width / width, m_obScreenSize.height / height);
    const float viewWidth = width * m_fScaleFactor;
    const float viewHeight = height * m_fScaleFactor;
    m_obViewPortRect = CCRect((m_obScreenSize.width - viewWidth) * 0.5f, (m_obScreenSize.height - viewHeight) * 0.5f,
                              viewWidth, viewHeight);
    m_bDesignResolution = true;
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    const float contentScale = CCDirector::sharedDirector()->getContentScaleFactor();
    if (m_bDesignResolution) {
        // Points are first divided by the director's content scale, then mapped into the
        // letterboxed viewport.
        const float factor = m_fScaleFactor / contentScale;
        glViewport(static_cast<GLint>(x * factor + m_obViewPortRect.origin.x),
                   static_cast<GLint>(y * factor + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * factor),
                   static_cast<GLsizei>(h * factor));
    } else {
        glViewport(static_cast<GLint>(x * contentScale), static_cast<GLint>(y * contentScale),
                   static_cast<GLsizei>(w * contentScale), static_cast<GLsizei>(h * contentScale));
    }
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    const float contentScale = CCDirector::sharedDirector()->getContentScaleFactor();
    if (m_bDesignResolution) {
        const float factor = m_fScaleFactor / contentScale;
        glScissor(static_cast<GLint>(x * factor + m_obViewPortRect.origin.x),
                  static_cast<GLint>(y * factor + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * factor),
                  static_cast<GLsizei>(h * factor));
    } else {
        glScissor(static_cast<GLint>(x * contentScale), static_cast<GLint>(y * contentScale),
                  static_cast<GLsizei>(w * contentScale), static_cast<GLsizei>(h * contentScale));
    }
}

void CCEGLViewProtocol::setViewName(const char* name) {
    if (!name || !*name)
        return;
    // At most 50 characters are copied, and the final byte is always forced to the terminator.
    std::strncpy(m_szViewName, name, sizeof(m_szViewName) - 1);
    m_szViewName[sizeof(m_szViewName) - 1] = '\0';
}

CCPoint CCEGLViewProtocol::toViewPoint(float x, float y) const {
    if (!m_bDesignResolution)
        return CCPoint(x, y);
    // This is the inverse of the letterbox: with the example above, (512, 384) maps to (240, 160),
    // the design centre.
    return CCPoint((x - m_obViewPortRect.origin.x) / m_fScaleFactor, (y - m_obViewPortRect.origin.y) / m_fScaleFactor);
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        // An id that already owns a slot is ignored rather than restarted.
        if (slotOfTouchId().count(ids[i]))
            continue;
        const int slot = takeFreeSlot();
        // With every slot taken the rest of this call is dropped; touches that got a slot still go out.
        if (slot < 0)
            break;
        CCTouch* touch = new CCTouch();
        touchSlots[slot] = touch;
        const CCPoint p = toViewPoint(xs[i], ys[i]);
        // The touch carries its slot index as its id, not the platform id.
        touch->setTouchInfo(slot, p.x, p.y);
        slotOfTouchId()[ids[i]] = slot;
        set->addObject(touch);
    }
    // No delegate call is made when nothing new started.
    if (set->count() > 0 && m_pDelegate)
        m_pDelegate->touchesBegan(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        int slot = 0;
        CCTouch* touch = liveTouch(ids[i], &slot);
        // One unknown id abandons the whole move: touches before it already hold their new
        // positions, but no delegate hears of them.
        if (!touch) {
            set->release();
            return;
        }
        const CCPoint p = toViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate)
        m_pDelegate->touchesMoved(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::takeEndedTouches(CCSet& set, int num, int ids[], float xs[], float ys[]) {
    for (int i = 0; i < num; ++i) {
        int slot = 0;
        CCTouch* touch = liveTouch(ids[i], &slot);
        // An unknown id is skipped so the touches after it still end and free their slots.
        if (!touch)
            continue;
        const CCPoint p = toViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        set.addObject(touch);
        // Drops the reference taken at begin; the slot, the bit and the id mapping are cleared
        // together so the three stay in step.
        touch->release();
        touchSlots[slot] = nullptr;
        usedSlotBits &= ~(1u << slot);
        slotOfTouchId().erase(ids[i]);
    }
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    takeEndedTouches(*set, num, ids, xs, ys);
    // Unlike begin and move, the delegate is called even when the set is empty.
    if (m_pDelegate)
        m_pDelegate->touchesEnded(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    takeEndedTouches(*set, num, ids, xs, ys);
    if (m_pDelegate)
        m_pDelegate->touchesCancelled(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::resetTouchSlots() {
    // Releases each live touch without any delegate call.
    for (CCTouch*& touch : touchSlots) {
        if (touch)
            touch->release();
        touch = nullptr;
    }
    usedSlotBits = 0;
    slotOfTouchId().clear();
}

int CCEGLViewProtocol::liveTouchCount() {
    int count = 0;
    for (int i = 0; i < kCCMaxTouches; ++i)
        count += (usedSlotBits >> i) & 1u;
    return count;
}

}  // namespace engine
