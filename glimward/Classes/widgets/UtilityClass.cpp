/*
 * Holds a lazily made singleton and builds text outlines. createStroke draws a label several times
 * around a circle into a render texture that is larger by the stroke size on every side. It then
 * restores the label's state and places the texture centred on the label's texture.
 */
#include "UtilityClass.h"

#include <GLES/gl.h>

#include <cmath>

#include "labels/CCLabelTTF.h"
#include "nodes/CCRenderTexture.h"
#include "textures/CCTexture2D.h"

namespace glimward {

UtilityClass* UtilityClass::sharedState() {
    // Made and initialised on the first call only; a function-local static's initialisation is
    // thread-safe in C++11.
    static UtilityClass* shared = [] {
        auto* made = new UtilityClass();
        made->init();
        return made;
    }();
    return shared;
}

CCRenderTexture* UtilityClass::createStroke(CCLabelTTF* label, float size, ccColor3B color) {
    if (!label || !label->texture()) return nullptr;
    const CGSize textureSize = label->texture()->contentSize();
    // Example: a 100x30 label texture with size 2 gives a 104x34 render texture.
    CCRenderTexture* stroke = CCRenderTexture::renderTextureWithWidth(static_cast<int>(textureSize.width + size * 2),
                                                                      static_cast<int>(textureSize.height + size * 2));
    if (!stroke) return nullptr;

    const CGPoint savedPosition = label->position();
    const ccColor3B savedColor = label->color();
    const bool savedVisible = label->visible();
    const ccBlendFunc savedBlend = label->blendFunc();
    label->setColor(color);
    label->setVisible(true);
    // Additive blending builds the outline up where the coloured copies overlap.
    label->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});

    const CGPoint anchor = label->anchorPoint();
    // Offsetting by size keeps each copy, shifted by up to size in any direction, inside the
    // texture.
    const CGPoint base{textureSize.width * anchor.x + size, textureSize.height * anchor.y + size};
    stroke->begin();
    for (int step = 0; step < kStrokeSteps; ++step) {
        // The steps are spaced evenly around the full circle, with sin for x and cos for y,
        // starting straight up.
        const double radians = step * (360.0 / kStrokeSteps) * M_PI / 180.0;
        label->setPosition(CGPoint{base.x + static_cast<float>(std::sin(radians)) * size,
                                   base.y + static_cast<float>(std::cos(radians)) * size});
        label->visit();
    }
    stroke->end();

    label->setPosition(savedPosition);
    label->setColor(savedColor);
    label->setVisible(savedVisible);
    label->setBlendFunc(savedBlend);
    // Undoes the label's anchor so the stroke's centre lands on the label texture's centre. With a
    // 0.5 anchor, that is simply the saved position.
    stroke->setPosition(CGPoint{savedPosition.x - textureSize.width * anchor.x + textureSize.width / 2,
                                savedPosition.y - textureSize.height * anchor.y + textureSize.height / 2});
    return stroke;
}

}  // namespace glimward
