// PlayLayer: the level's sprite sheets and their layers, the z table, particle layers, and the
// services that make projectiles and laser beams and read damage names.
#include <GLES/gl.h>

#include "Arrow.h"
#include "nodes/CCParallaxNode.h"
#include "CCParticleBatchNodeQuad.h"
#include "particles/CCParticleSystem.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpriteSheetPlus.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "GameManager.h"
#include "LaserBeam.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "PlayLayer.h"

#include "Arrow.h"
#include "PlayRules.h"
#include "Projectile.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Child capacity each level sheet's batch node is made with.
constexpr uint32_t kLevelSheetCapacity = 100;
// A particle layer sits this many z steps above the layer type it belongs to.
constexpr int kParticleLayerAbove = 2;

// Sheets never freed between levels, whatever the new level needs.
bool keptForever(const std::string& name) { return name == "CommonSheet_01" || name == "lightSheet"; }

}  // namespace

// ---- loading and placing ----

void PlayLayer::loadSpriteSheets(const platform::PlistValue& level) {
    // Two passes over the level's sheet list. The first gathers every texture name into a
    // dictionary, frees what the last level loaded that this one does not need, and records the
    // set as loaded. The second makes the sheets in list order.
    const platform::PlistValue& entries = level.get("sheetContainer");
    platform::PlistValue needed = platform::PlistValue::dict();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = levelString(entries.at(i), "texture");
        if (!name.empty()) needed.set(name, platform::PlistValue::string("YES"));
    }
    freeUnneededSheets(needed);
    GameManager::sharedState()->setCurrentlyLoaded(needed);
    // A cancelled load stops between entries; what was already made stays.
    for (size_t i = 0; i < entries.size() && !cancelLoad_; ++i) {
        const platform::PlistValue& entry = entries.at(i);
        if (!entry.isDict()) continue;
        const std::string name = levelString(entry, "texture");
        const std::string type = levelString(entry, "type");
        // An entry named "particle" makes a particle layer of its type instead of a sheet.
        if (name == "particle") {
            addParticleBatchNodeForType(type);
        } else {
            loadLevelSheet(name, type);
        }
    }
}

void PlayLayer::freeUnneededSheets(const platform::PlistValue& needed) {
    const platform::PlistValue& loaded = GameManager::sharedState()->currentlyLoaded();
    // Without a recorded dictionary nothing is freed.
    if (!loaded.isDict()) return;
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (size_t i = 0; i < loaded.size(); ++i) {
        const std::string& name = loaded.keyAt(i);
        if (needed.find(name) || keptForever(name)) continue;
        // A name with no cached texture ("particle", a sheet that failed) has nothing to free.
        CCTexture2D* texture = textures->textureForKey(name + ".pvr.ccz");
        if (!texture) continue;
        frames->removeSpriteFramesFromTexture(texture);
        textures->removeTexture(texture);
    }
}

// A sheet is a batch node over name.pvr.ccz with the frames of name.plist. Names that are not
// bundle names, or whose texture or node cannot be made, are logged and left out, so later lookups
// by that name find nothing.
void PlayLayer::loadLevelSheet(const std::string& name, const std::string& type) {
    if (!LevelSource::isBundleName(name)) {
        platform::logLine("PlayLayer: " + levelSelect_ + ": sheet \"" + name + "\" is not a bundle name; skipped");
        return;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(name + ".pvr.ccz");
    CCSpriteSheetPlus* sheet =
        texture ? CCSpriteSheetPlus::batchNodeWithTexture(texture, kLevelSheetCapacity) : nullptr;
    if (!sheet) {
        platform::logLine("PlayLayer: " + levelSelect_ + ": sheet " + name + " cannot be loaded; skipped");
        return;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name + ".plist", texture);
    // The light sheet draws additively (source alpha, one).
    if (name == "lightSheet") sheet->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    sheet->setSheetName(name);
    sheet->setSheetType(type);
    // addSpriteSheets later reads this array to place the sheets.
    spriteBatchArray_->addObject(sheet);
}

// Places each loaded sheet by type: "mg" and "fg" go into their parallax nodes with those planes'
// culling rectangles, and any other type but "bg" goes into the action layer at that type's z with
// the screen rectangle. An "mg" or "fg" sheet whose parallax node is missing is placed nowhere.
void PlayLayer::addSpriteSheets() {
    if (!spriteBatchArray_ || !actionLayer_) return;
    for (uint32_t i = 0; i < spriteBatchArray_->count(); ++i) {
        CCSpriteSheetPlus* sheet = static_cast<CCSpriteSheetPlus*>(spriteBatchArray_->objectAtIndex(i));
        const std::string& type = sheet->sheetType();
        if (type == "bg") continue;  // the background picture stands in that plane
        if (type == "mg" && middleParallax_) {
            sheet->enableBoundsCheckWithRect(&mgScreenRect_);
            middleParallax_->addChild(sheet);
        } else if (type == "fg" && frontParallax_) {
            sheet->enableBoundsCheckWithRect(&fgScreenRect_);
            frontParallax_->addChild(sheet);
        } else if (type != "mg" && type != "fg") {
            sheet->enableBoundsCheckWithRect(&screenRect_);
            actionLayer_->addChild(sheet, getZValueForType(type));
        }
    }
}

// The static form takes a pointer; null gives -1.
int PlayWorld::getZValueForType(const std::string* type) { return zValueForLayerType(type); }

// The "light" type wins over any name, then the two effects sheet names; otherwise the first
// loaded sheet matching both name and type is returned. Null arguments give null.
CCSpriteBatchNode* PlayLayer::getSpriteBatchNode(const std::string* sheetName, const std::string* sheetType) {
    if (!sheetName || !sheetType) return nullptr;
    if (*sheetType == "light") return lightBatchNode_;
    if (*sheetName == "effectsSheet" || *sheetName == "Effects_spritesheet_01") return effectsSheet_;
    if (!spriteBatchArray_) return nullptr;
    for (uint32_t i = 0; i < spriteBatchArray_->count(); ++i) {
        CCSpriteSheetPlus* sheet = static_cast<CCSpriteSheetPlus*>(spriteBatchArray_->objectAtIndex(i));
        if (sheet->sheetName() == *sheetName && sheet->sheetType() == *sheetType) return sheet;
    }
    return nullptr;
}

// The node joins the first sheet matching both name and type at z; with no match it is added
// nowhere.
void PlayLayer::placeIntoSpriteBatchNode(CCNode* node, int z, const std::string& sheetName,
                                         const std::string& sheetType) {
    if (!node || !spriteBatchArray_) return;
    for (uint32_t i = 0; i < spriteBatchArray_->count(); ++i) {
        CCSpriteSheetPlus* sheet = static_cast<CCSpriteSheetPlus*>(spriteBatchArray_->objectAtIndex(i));
        if (sheet->sheetName() == sheetName && sheet->sheetType() == sheetType) {
            sheet->addChild(node, z);
            return;
        }
    }
}

// ---- particle layers ----

void PlayLayer::addParticleBatchNodeForType(const std::string& type) {
    // Every call adds a new batch node to the action layer at the type's z plus two. Only the
    // first node of a type is recorded, and particleLayer hands out that one.
    if (!actionLayer_) return;
    CCParticleBatchNodeQuad* batch = CCParticleBatchNodeQuad::node();
    batch->setTimeWarpImmune(false);
    batch->setGlobalTimeWarpImmune(false);
    actionLayer_->addChild(batch, getZValueForType(type) + kParticleLayerAbove);
    if (!particleLayer(type)) particleSheetKeeper_.emplace_back(type, batch);
}

CCParticleBatchNodeQuad* PlayLayer::particleLayer(const std::string& type) const {
    for (const auto& layer : particleSheetKeeper_)
        if (layer.first == type) return layer.second;
    return nullptr;
}

void PlayLayer::addParticleSystem(CCParticleSystem* system, const std::string& layerType) {
    if (!system) return;
    system->setTimeWarpImmune(false);
    system->setGlobalTimeWarpImmune(false);
    // "P2" systems share the "B1" layer; a type with no layer leaves the system unadded.
    CCParticleBatchNodeQuad* layer = particleLayer(layerType == "P2" ? std::string("B1") : layerType);
    if (layer) layer->addChild(system);
}

// ---- projectiles, lasers and damage names ----

Projectile* PlayLayer::createProjectile(CGPoint position, float scale, CGPoint speed, float maxDuration,
                                        const std::string& name, const std::string* emitter, int kind) {
    // kProjModeArrow makes an Arrow, any other kind a plain projectile.
    Projectile* projectile = kind == kProjModeArrow ? Arrow::createArrow(name, speed, maxDuration, emitter)
                                                    : Projectile::createProjectile(name, speed, maxDuration, emitter);
    if (!projectile) return nullptr;
    // The effects sheet draws only its own frames; a name from data may point at another sheet.
    if (effectsSheet_ && (!projectile->texture() || !effectsSheet_->texture() ||
                          projectile->texture()->name() != effectsSheet_->texture()->name())) {
        platform::logLine("PlayLayer: projectile " + name + " is not drawn from the effects sheet; not made");
        return nullptr;
    }
    projectile->setPosition(position);
    projectile->setScale(scale);
    projectile->setBaseScale();
    projectile->setVisible(false);
    // Without an effects sheet the projectile is still returned, positioned but without a parent.
    if (effectsSheet_) effectsSheet_->addChild(projectile);
    return projectile;
}

BaseGameEntity* PlayLayer::createLaserBeamWithTexture(const std::string& element, CGPoint position, int length) {
    // Only "Frost" gives the frost frame and type; any other element gets the fire ones.
    const bool frost = element == "Frost";
    LaserBeam* beam = LaserBeam::createLaserBeamWithSpriteFrameName(frost ? "frostLaser_01.png" : "fireLaser_01.png",
                                                                    static_cast<float>(length));
    if (!beam) return nullptr;
    // The additive sheet draws only its own frames.
    if (tempEffectsSheet_ && (!beam->texture() || !tempEffectsSheet_->texture() ||
                              beam->texture()->name() != tempEffectsSheet_->texture()->name())) {
        platform::logLine("PlayLayer: laser frame is not drawn from the laser sheet; no beam");
        return nullptr;
    }
    beam->setVisible(false);
    beam->setPosition(position);
    beam->setProjType(frost ? kProjTypeFrost : kProjTypeFire);
    // Additive blending, as on the light sheet.
    beam->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    // Without the sheet the beam is returned unparented.
    if (tempEffectsSheet_) tempEffectsSheet_->addChild(beam);
    return beam;
}

// Null or an unknown name gives 5.
int PlayWorld::getDamageTypeFromString(const std::string* name) { return damageTypeFromName(name); }

}  // namespace glimward
