#pragma once
// What a node's visit calls around drawing when the node carries an active grid effect: the
// node draws into the grid's texture in a flat 2D projection, then the texture is blitted back
// in the director's own projection. A concrete effect supplies its texture and the blit.
#include "CCDirector.h"
#include "CCObject.h"

#include <GLES2/gl2.h>

namespace engine {

class CCGrabber;
class CCNode;

class CCGridBase : public CCObject {
public:
    ~CCGridBase() override;

    // Renders into `texture` (a GL texture name, not owned) from now on; false (logged) when the
    // texture cannot be drawn into.
    bool initWithTexture(GLuint texture);

    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    GLuint getTexture() const { return m_uTexture; }
    CCGrabber* getGrabber() const { return m_pGrabber; }

    // A viewport over the whole window in pixels, with node coordinates in points.
    void set2DProjection();
    void beforeDraw();
    void afterDraw(CCNode* target);
    // Draws the grabbed texture with the bound program state; the effect's own geometry.
    virtual void blit() = 0;

protected:
    bool m_bActive = false;
    GLuint m_uTexture = 0;
    CCGrabber* m_pGrabber = nullptr;
    ccDirectorProjection m_directorProjection = kCCDirectorProjectionDefault;
};

}  // namespace engine
