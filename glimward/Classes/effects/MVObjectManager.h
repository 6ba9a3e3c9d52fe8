#pragma once
// The level's registry of live outline strokes; it limits how many actors may show at once. One
// shared instance, made on first use; releasing it removes every stroke it recorded.
#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCArray;
class CCSpritePlus;
class CCStroke;

class MVObjectManager : public CCNode {
public:
    static MVObjectManager* sharedState();
    // True while a shared instance exists.
    static bool hasSharedState();
    // Releases the shared instance (its strokes go with it); the level's end calls it.
    static void purgeSharedState();
    ~MVObjectManager() override;

    // Null while six or more strokes are live, whatever force says. Otherwise the stroke goes into
    // the play layer's action layer just below the owner's parent, and is recorded.
    CCStroke* createCCStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color, bool force);
    // Records a stroke made elsewhere, without the limit.
    void addStroke(CCStroke* stroke);
    // Forgets the stroke and takes it out of its parent.
    void deactivateStroke(CCStroke* stroke);
    unsigned activeStrokeCount() const;

private:
    bool initManager();

    CCArray* activeStrokes_ = nullptr;  // owned
};

}  // namespace glimward
