#pragma once
// One live touch: its slot (0-4) as id, and its point and previous point in view points,
// origin at the top left.
#include "CCGeometry.h"
#include "CCObject.h"

namespace engine {

// Platform event details; always null here.
class CCEvent;

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    int getID() const { return m_nId; }
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    // The previous point becomes the old point, then the new one is stored.
    void setTouchInfo(int id, float x, float y) {
        m_nId = id;
        m_prevPoint = m_point;
        m_point.x = x;
        m_point.y = y;
    }

private:
    int m_nId = 0;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

}  // namespace engine
