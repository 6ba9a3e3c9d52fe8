/*
 * Builds the title menu's scenery from the level file. The build reads the plist, makes an action
 * layer with two particle batch nodes and three parallax planes, then makes one batch node per
 * listed sheet. It then turns each block entry into a sprite or particle block placed by the
 * level's values. Sheets are kept in spriteBatchArray_, so getSpriteBatchNode can give each block
 * its parent container by sheet name and type. fitToWindow then scales the finished layer to cover
 * windows larger than the 480 by 320 design screen.
 */
#include "MenuSceneBackground.h"

#include <GLES/gl.h>

#include <algorithm>

#include "AppDelegate.h"
#include "Block.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "nodes/CCParallaxNode.h"
#include "CCParticleBatchNodeQuad.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpriteSheetPlus.h"
#include "textures/CCTextureCache.h"
#include "GameManager.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "MVObjectManager.h"
#include "ObjectAnimationManager.h"
#include "ParticleBlock.h"
#include "PlayLayer.h"
#include "base/ccCreate.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

// The backdrop's planes sit at the play layer's z orders (PlayLayerZ).
namespace {
constexpr int kZParticleNode1 = 120;
constexpr int kZParticleNode2 = 80;
// The initial capacity passed to each sheet's batch node.
constexpr int kSheetCapacity = 29;
constexpr CGSize kDesignScreen{480, 320};
}  // namespace

MenuSceneBackground* MenuSceneBackground::createMenuSceneBackground(int levelType) {
    auto* backdrop = new MenuSceneBackground();
    return ccAutoreleased(backdrop, backdrop->initMenuSceneBackground(levelType));
}

bool MenuSceneBackground::initMenuSceneBackground(int levelType) {
    // Fully transparent, and draw is empty, so only the children show.
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, 0})) return false;
    levelType_ = levelType;
    initialLoading();
    // Runs after the children exist, since the scale and anchor apply to the whole layer.
    fitToWindow();
    return true;
}

// The scenery is laid out on the phone screen: a larger window shows it enlarged to cover it, centred.
// It is scaled about an anchor and never moved, since the parallax planes would take a move for scrolling.
void MenuSceneBackground::fitToWindow() {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // For a 1024 by 768 window, scale = max(1, 2.133, 2.4) = 2.4. The anchor is then (240 - 213.3)
    // / 1024 ≈ 0.026 across and (160 - 160) / 768 = 0 up, so design x 26.7 to 453.3 and y 0 to 320
    // fill the window, centred on x 240.
    const float scale = std::max({1.0f, win.width / kDesignScreen.width, win.height / kDesignScreen.height});
    // A 480 by 320 window, or a smaller one, gives a scale of 1 and leaves the layer as built; the
    // size checks keep the anchor division off zero.
    if (scale == 1.0f || win.width <= 0 || win.height <= 0) return;
    setContentSize(win);
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CGPoint{(kDesignScreen.width / 2 - win.width / (2 * scale)) / win.width,
                           (kDesignScreen.height / 2 - win.height / (2 * scale)) / win.height});
    setPosition(CGPoint{0, 0});
    setScale(scale);
}

MenuSceneBackground::~MenuSceneBackground() {
    if (spriteBatchArray_) spriteBatchArray_->release();
    removeAllChildrenWithCleanup(true);
    if (bigActionContainer_) bigActionContainer_->release();
    // Purged last, after the block nodes have left the tree.
    MVObjectManager::purgeSharedState();
}

void MenuSceneBackground::initialLoading() {
    // An unreadable file yields an empty dict, so the steps below build the layers with no sheets
    // and no blocks.
    const platform::PlistValue level = getDictForLevelType(levelType_);
    actionLayer_ = CCLayer::node();
    addChild(actionLayer_, kZActionLayer);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : {"particleImgSheet.plist", "lightSheet.plist", "CommonSheet_01.plist"})
        frames->addSpriteFramesWithFile(sheet);
    particleNode1_ = CCParticleBatchNodeQuad::node();
    particleNode2_ = CCParticleBatchNodeQuad::node();
    actionLayer_->addChild(particleNode1_, kZParticleNode1);
    actionLayer_->addChild(particleNode2_, kZParticleNode2);
    // initVars makes the array that loadSpriteSheets fills, and createParallax makes the planes
    // that addSpriteSheets and addBackground use, so both must run first.
    initVars();
    createParallax();
    createObjects(level);
    // Called once the backdrop is built, even when the level is empty.
    AppDelegate::get()->menuLoadComplete();
}

platform::PlistValue MenuSceneBackground::getDictForLevelType(int levelType) {
    platform::PlistValue level;
    // levelType is not used here: kLevelFile is read for every type.
    if (!platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(kLevelFile), level) || !level.isDict()) {
        platform::logLine(std::string("MenuSceneBackground: ") + kLevelFile + " is missing or unreadable; empty backdrop");
        return platform::PlistValue::dict();
    }
    return level;
}

void MenuSceneBackground::initVars() {
    spriteBatchArray_ = CCArray::array();
    spriteBatchArray_->retain();
    bigActionContainer_ = CCArray::array();
    bigActionContainer_->retain();
}

void MenuSceneBackground::createParallax() {
    parallax_ = CCParallaxNode::node();
    middleParallax_ = CCParallaxNode::node();
    frontParallax_ = CCParallaxNode::node();
    addChild(parallax_, kZParallax);
    addChild(middleParallax_, kZMiddleParallax);
    addChild(frontParallax_, kZFrontParallax);
}

void MenuSceneBackground::createObjects(const platform::PlistValue& level) {
    loadSpriteSheets(level);
    addSpriteSheets();
    if (const platform::PlistValue* settings = level.find("settings"))
        addBackground(levelString(*settings, "bgImage"), levelReal(*settings, "offsetBGY"));
    const platform::PlistValue& blocks = level.get("blockContainer");
    for (size_t i = 0; i < blocks.size(); ++i) {
        const platform::PlistValue& block = blocks.at(i);
        if (block.isDict()) createBlock(levelString(block, "type"), block);
    }
}

void MenuSceneBackground::loadSpriteSheets(const platform::PlistValue& level) {
    const platform::PlistValue& entries = level.get("sheetContainer");
    // Keyed by name, so a sheet listed twice counts once; empty names are left out.
    platform::PlistValue needed = platform::PlistValue::dict();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = levelString(entries.at(i), "texture");
        if (!name.empty()) needed.set(name, platform::PlistValue::string(name));
    }
    // Frees the sheets outside this set before the set is recorded as currently loaded.
    PlayLayer::freeUnneededSheets(needed);
    GameManager::sharedState()->setCurrentlyLoaded(needed);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = levelString(entries.at(i), "texture");
        // A name that is not a bundle name is logged and skipped before it can become a file path.
        if (!LevelSource::isBundleName(name)) {
            platform::logLine("MenuSceneBackground: sheet \"" + name + "\" is not a bundle name; skipped");
            continue;
        }
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(name + ".pvr.ccz");
        CCSpriteSheetPlus* sheet = texture ? CCSpriteSheetPlus::batchNodeWithTexture(texture, kSheetCapacity) : nullptr;
        if (!sheet) {
            platform::logLine("MenuSceneBackground: sheet " + name + " cannot be loaded; skipped");
            continue;
        }
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name + ".plist", texture);
        sheet->setSheetName(name);
        sheet->setSheetType(levelString(entries.at(i), "type"));
        // Additive blending, so the light sheet brightens whatever lies under it.
        if (name == "lightSheet") sheet->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        // The array keeps sheetContainer's order, which is the order getSpriteBatchNode searches.
        spriteBatchArray_->addObject(sheet);
    }
}

void MenuSceneBackground::addSpriteSheets() {
    for (uint32_t i = 0; i < spriteBatchArray_->count(); ++i) {
        auto* sheet = static_cast<CCSpriteSheetPlus*>(spriteBatchArray_->objectAtIndex(i));
        const std::string& type = sheet->sheetType();
        // "bg" sheets are loaded and kept in the array but are added to no node.
        if (type == "bg") continue;
        if (type == "mg") {
            // A ratio of (1, 1) moves the sheet with the plane's full scroll.
            middleParallax_->addChild(sheet, 0, CGPoint{1, 1}, CGPoint{0, 0});
        } else if (type == "fg") {
            frontParallax_->addChild(sheet, 0, CGPoint{1, 1}, CGPoint{0, 0});
        } else {
            // Other types go under the action layer at the table's z: for example, "B2" at 40, and
            // an unlisted type at 0.
            actionLayer_->addChild(sheet, getZValueForType(type));
        }
    }
}

CCSprite* MenuSceneBackground::titleBackdrop() { return PlayLayer::repeatingBackground(kTitleBackdropImage); }

void MenuSceneBackground::addBackground(const std::string& image, float offsetY) {
    // A ratio of 0.05 makes the far picture scroll at a twentieth of the plane's rate, shifted
    // vertically by offsetBGY.
    if (CCSprite* background = PlayLayer::repeatingBackground(image))
        parallax_->addChild(background, kZBackground, CGPoint{0.05f, 0.05f}, CGPoint{0, offsetY});
}

BaseGameEntity* MenuSceneBackground::createBlock(const std::string& type, const platform::PlistValue& e) {
    Block* block = nullptr;
    if (type == "particle") {
        // Particle blocks always use the "P2" kind, so their systems end up under particleNode2_.
        ParticleBlock* particles =
            ParticleBlock::particleBlockWithType(levelString(e, "texture"), "P2", levelBool(e, "freeMode"));
        if (!particles) return nullptr;
        particles->setType(kParticleBlockType);
        // customVar supplies both variances, and each axis is applied only when its own flag is
        // set.
        if (levelBool(e, "customXVar")) particles->setXVariance(levelPoint(e, "customVar").x);
        if (levelBool(e, "customYVar")) particles->setYVariance(levelPoint(e, "customVar").y);
        if (e.find("startColor")) particles->setStartColor(packedStartColour(levelString(e, "startColor")));
        // The level's play layer is not this backdrop: its system comes here.
        if (particles->particleSystem() && !particles->particleSystem()->parent())
            addParticleSystem(particles->particleSystem(), "P2");
        block = particles;
    } else {
        block = Block::blockWithTexture(levelString(e, "texture"));
        if (!block) return nullptr;
        block->setType(0);
    }
    const CGPoint scale = levelPoint(e, "scale");
    const CGPoint flipped = levelPoint(e, "flipped");
    block->setStartPosition(levelPoint(e, "position"));
    block->setScaleX(scale.x);
    block->setScaleY(scale.y);
    // Flip values are cast to int, so 0.9 counts as unflipped and any whole nonzero value as
    // flipped.
    block->setFlipX(static_cast<int>(flipped.x) != 0);
    block->setFlipY(static_cast<int>(flipped.y) != 0);
    block->setAnimated(levelBool(e, "animated"));
    block->setRotation(static_cast<float>(levelInt(e, "rotation")));
    if (levelBool(e, "isLight")) {
        block->setBaseOpacity(levelLightOpacity(e));
        block->setColor(ccc3(levelColourByte(e, "red"), levelColourByte(e, "green"), levelColourByte(e, "blue")));
    }
    if (block->animated()) ObjectAnimationManager::sharedState()->getAnimations(e, block);
    // Comes after the light tint, so a darkened light takes the darken shade.
    if (levelInt(e, "darken") == 1) block->setColor(ccc3(kLevelDarkenShade, kLevelDarkenShade, kLevelDarkenShade));
    // Null when no loaded sheet matches both the name and the type.
    block->setParentContainer(getSpriteBatchNode(levelString(e, "spriteSheet"), levelString(e, "sheetType")));
    block->setObjectZ(levelInt(e, "zValue"));
    // Activated last, after position, scale, tint and parent container are set.
    block->activateObject(0);
    return block;
}

void MenuSceneBackground::beforeQuitCleanup() {
    // Nulled, so bigActionContainer() then returns null and the destructor releases nothing twice.
    if (bigActionContainer_) bigActionContainer_->release();
    bigActionContainer_ = nullptr;
}

int MenuSceneBackground::getZValueForType(const std::string& type) {
    static const struct {
        const char* name;
        int z;
    } kLayers[] = {{"F1", 160}, {"F2", 150}, {"F3", 140}, {"F4", 130}, {"NPC", 90},
                   {"B1", 50},  {"B2", 40},  {"B3", 30},  {"B4", 20}};
    // A linear search of nine entries; the first exact match wins.
    for (const auto& layer : kLayers)
        if (type == layer.name) return layer.z;
    return 0;
}

CCSpriteBatchNode* MenuSceneBackground::getSpriteBatchNode(const std::string& sheetName,
                                                           const std::string& sheetType) const {
    for (uint32_t i = 0; i < spriteBatchArray_->count(); ++i) {
        auto* sheet = static_cast<CCSpriteSheetPlus*>(spriteBatchArray_->objectAtIndex(i));
        // Both name and type must match; the first such sheet in load order is returned.
        if (sheet->sheetName() == sheetName && sheet->sheetType() == sheetType) return sheet;
    }
    return nullptr;
}

void MenuSceneBackground::addParticleSystem(CCParticleSystem* system, const std::string& type) {
    if (type == "P1") {
        particleNode1_->addChild(system);
    } else if (type == "P2") {
        particleNode2_->addChild(system);
    } else if (type != "P3") {
        NSAssert(false, "Unknown particle system type: %s", type.c_str());
    }
}

void MenuSceneBackground::setBigActionContainer(CCArray* container) {
    // Retaining the new container before releasing the old one keeps the current container from
    // being freed when it is passed in again.
    if (container) container->retain();
    if (bigActionContainer_) bigActionContainer_->release();
    bigActionContainer_ = container;
}

}  // namespace glimward
