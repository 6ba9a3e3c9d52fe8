/*
 * The batch owns one texture atlas and one descendants array, which hold the sprites in
 * atlas-index order. The texture is read and set through the atlas. Setting it re-derives the
 * blend function, while setBlendFunc overrides the blend function directly.
 */
#pragma once
// Draws every sprite below it that shares its texture with one indexed call.
#include "CCArray.h"
#include "CCNode.h"
#include "ccTypes.h"

namespace engine {

class CCGLProgram;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    // Capacity used when a caller passes 0, and the default for the factory methods.
    static constexpr unsigned int kDefaultCapacity = 29;

    CCSpriteBatchNode() = default;
    ~CCSpriteBatchNode() override;

    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = kDefaultCapacity);
    // Null when the file yields no texture.
    static CCSpriteBatchNode* create(const char* file, unsigned int capacity = kDefaultCapacity);

    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void visit() override;

    void appendChild(CCSprite* sprite);
    void removeSpriteFromAtlas(CCSprite* sprite);
    // Raising the flag makes the next visit re-sort the children and re-index the atlas.
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }
    void updateBlendFunc();

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    CCArray* getDescendants() { return m_pobDescendants; }

private:
    void updateAtlasIndex(CCSprite* sprite, int* curIndex);
    void swap(int oldIndex, int newIndex);

    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    ccBlendFunc m_blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // Flattened list of every sprite in the tree; entry i owns atlas quad i.
    CCArray* m_pobDescendants = nullptr;
};

}  // namespace engine
