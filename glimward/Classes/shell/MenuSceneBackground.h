#pragma once
// The title menu's animated scenery: a small decorative level ("LevelCave.plist") of plain sprite
// blocks and particle emitters on parallax layers, read with the level reader's lenient values.
// It answers what level objects ask of a play layer (particle systems, kept actions, z values,
// sheet batch nodes) for the objects it builds itself; the game manager's play-layer link stays
// the level's alone.
#include <string>

#include "nodes/CCLayer.h"
#include "platform/PlistValue.h"

namespace glimward {

class BaseGameEntity;
class CCArray;
class CCParallaxNode;
class CCParticleBatchNodeQuad;
class CCParticleSystem;
class CCSprite;
class CCSpriteBatchNode;

class MenuSceneBackground : public CCLayerColor {
public:
    static constexpr const char* kLevelFile = "LevelCave.plist";
    static constexpr int kParticleBlockType = 20;
    // The far background LevelCave.plist names.
    static constexpr const char* kTitleBackdropImage = "bgCave";

    static MenuSceneBackground* createMenuSceneBackground(int levelType);
    // The title's far cave picture alone, filling the window, for the screens around the title;
    // null (logged) when the picture cannot be loaded.
    static CCSprite* titleBackdrop();
    bool initMenuSceneBackground(int levelType);
    ~MenuSceneBackground() override;
    // The backdrop has no fill of its own.
    void draw() override {}

    void initialLoading();
    // The level dictionary; empty (logged) when the file is missing or unreadable.
    platform::PlistValue getDictForLevelType(int levelType);
    void createObjects(const platform::PlistValue& level);
    void loadSpriteSheets(const platform::PlistValue& level);
    void addSpriteSheets();
    void addBackground(const std::string& image, float offsetY);
    // One "blockContainer" element; null when its kind builds nothing here.
    BaseGameEntity* createBlock(const std::string& type, const platform::PlistValue& block);
    void beforeQuitCleanup();

    // ---- what level objects ask of a play layer ----
    // "F1" 160 ... "B4" 20, "NPC" 90; anything else 0.
    static int getZValueForType(const std::string& type);
    CCSpriteBatchNode* getSpriteBatchNode(const std::string& sheetName, const std::string& sheetType) const;
    // "P1" and "P2" have nodes; "P3" has none and drops the system; anything else stops the program.
    void addParticleSystem(CCParticleSystem* system, const std::string& type);
    CCArray* bigActionContainer() const { return bigActionContainer_; }
    void setBigActionContainer(CCArray* container);

    int levelType() const { return levelType_; }
    CCLayer* actionLayer() const { return actionLayer_; }
    CCArray* spriteBatchArray() const { return spriteBatchArray_; }
    CCParticleBatchNodeQuad* particleNode1() const { return particleNode1_; }
    CCParticleBatchNodeQuad* particleNode2() const { return particleNode2_; }
    CCParallaxNode* parallax() const { return parallax_; }
    CCParallaxNode* middleParallax() const { return middleParallax_; }
    CCParallaxNode* frontParallax() const { return frontParallax_; }

private:
    void fitToWindow();
    void initVars();
    void createParallax();

    int levelType_ = 0;
    CCLayer* actionLayer_ = nullptr;
    CCParticleBatchNodeQuad* particleNode1_ = nullptr;
    CCParticleBatchNodeQuad* particleNode2_ = nullptr;
    CCArray* spriteBatchArray_ = nullptr;    // retained
    CCArray* bigActionContainer_ = nullptr;  // retained
    CCParallaxNode* parallax_ = nullptr;
    CCParallaxNode* middleParallax_ = nullptr;
    CCParallaxNode* frontParallax_ = nullptr;
};

}  // namespace glimward
