/*
 * Builds a level on a loader thread and then starts and tears it down on the main thread.
 * initWithLevel gives the loader a shared GL context, holds the scheduler's queued requests and
 * starts the thread. On that thread initialLoading runs loadLevel inside an autorelease pool,
 * clears everything on failure, finishes GL work, ends the hold and publishes kLoaded or kFailed
 * with release ordering before it calls the app back. loadLevel reads the level dictionary,
 * prefetches its pictures and runs the steps in a fixed order: layers, shared sheets, fonts,
 * initVars, particle batches, player, HUD, parallax, then createActionLayer, which reads the plist
 * and fills the effect pools. After a successful load the main thread calls initLevel. The
 * destructor cancels and joins the loader before it applies queued requests and clears the level
 * and the shared managers.
 */
#include "PlayLayer.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include <mutex>
#include <optional>

#include "ActionButton.h"
#include "textures/CCPVRPrefetch.h"
#include "CCParticleSystemQuadExtra.h"
#include "AppDelegate.h"
#include "sprites/CCAnimationCache.h"
#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCParallaxNode.h"
#include "director/CCScheduler.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpriteNoBlend.h"
#include "CCSpriteSheetPlus.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "ControlLayer.h"
#include "platform/EAGLView.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "base/NSAutoreleasePool.h"
#include "MVObjectManager.h"
#include "NPCManager.h"
#include "ObjectAnimationManager.h"
#include "ProjectileAnimationManager.h"
#include "Player.h"
#include "audio/SimpleAudioEngine.h"
#include "base/ccCreate.h"
#include "platform/LoaderGate.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SharedGLContext.h"
#include "platform/Window.h"

namespace glimward {

namespace {

// The array comes from new and is not autoreleased, so the caller owns it and hands it back
// through releaseArray.
CCArray* newArray(uint32_t capacity = 8) {
    CCArray* array = new CCArray();
    array->initWithCapacity(capacity);
    return array;
}

// Accepts a null list and leaves the pointer null, so initVars can call it on lists that were
// never made and a second call does nothing.
void releaseArray(CCArray** array) {
    if (*array) (*array)->release();
    *array = nullptr;
}

// Adds the source colour, weighted by its alpha, to what is already drawn; the laserTest and
// FireflySheet batches use it.
constexpr ccBlendFunc kAdditive{GL_SRC_ALPHA, GL_ONE};
// The info-text panel hangs below the HUD's top row (gold counter, item button): its top 30 points
// under the screen's, between the item button and the left edge, with room for a 380-point text.
constexpr float kInfoTextTop = 40, kInfoPanelWidth = 396, kInfoPanelHeight = 80, kInfoPanelBelowText = 70;

}  // namespace

// ---- construction ----

PlayLayer* PlayLayer::layerWithLevel(const std::string& levelName) {
    // Whether init succeeded decides what ccAutoreleased hands back.
    PlayLayer* layer = new PlayLayer();
    return ccAutoreleased(layer, layer->initWithLevel(levelName));
}

PlayLayer::PlayLayer() = default;

// Registration and the weather hookup come before the loader exists, because the loader's triggers
// look for them.
bool PlayLayer::initWithLevel(const std::string& levelName) {
    if (!CCLayer::init()) return false;
    GameManager::sharedState()->setPlayLayer(this);
    connectWeatherTriggers();
    // Set before the thread starts, since the loader reads it from its first step.
    levelSelect_ = levelName;
    // SDL makes contexts on the thread that owns the window: this one, for the loader to take.
    EAGLView* view = CCDirector::sharedDirector()->openGLView();
    platform::Window* window = view ? view->window() : nullptr;
    // Without a view or window the context stays null, and initialLoading then logs and reports
    // kFailed.
    if (window) loaderContext_ = window->createSharedContext();
    // Held from here, before the loader can queue anything, until it hands the level over: the
    // main thread starts no action on a node the loader is still setting up.
    CCScheduler::sharedScheduler()->holdQueuedRequests();
    // The captured LoaderGate pass is released only after initialLoading returns, so mutable is
    // needed to call release on it; the thread uses this, which is why the destructor joins it
    // first.
    loader_ = std::thread([this, pass = platform::LoaderGate::enter()]() mutable {
        initialLoading();
        pass.release();
    });
    return true;
}

// Does nothing when the thread was already joined or never started, so both tests and the
// destructor may call it.
void PlayLayer::waitForLoader() {
    if (loader_.joinable()) loader_.join();
}

void PlayLayer::releaseLoaderContext() {
    // The loader let go of the context before publishing its outcome; SDL wants it ended on this thread.
    if (loadOutcome() != LoadOutcome::kLoading) loaderContext_.reset();
}

void PlayLayer::initialLoading() {
    CCScheduler* scheduler = CCScheduler::sharedScheduler();
    bool loaded = false;
    // Makes the shared context current on the loader thread; without it no texture can be built
    // and glReady stays false.
    const bool glReady = loaderContext_ && loaderContext_->makeCurrent();
    {
        // Objects the steps autorelease are drained here, before the outcome is published.
        NSAutoreleasePool pool;
        if (!glReady) {
            platform::logLine("PlayLayer: no GL context for the level loader; " + levelSelect_ + " is not loaded");
        } else {
            platform::logLine("PlayLayer: loading " + levelSelect_);
            loaded = loadLevel();
        }
        // The dictionary and prefetch are dropped on success and failure alike; the dictionary
        // exists only during loading.
        levelDict_ = platform::PlistValue();
        CCPVRPrefetch::drop();
        // A failed load leaves no children, and setPlayer(nullptr) also clears the game manager's
        // player pointer.
        if (!loaded) {
            releaseLevelContents();
            setPlayer(nullptr);
        }
        pool.drain();
    }
    if (glReady) {
        // The main thread may draw the level's textures as soon as it hears of it.
        glFinish();
        loaderContext_->release();
    }
    // Ends the hold taken in initWithLevel. The loader's requests then wait for initLevel or the
    // destructor to apply them.
    scheduler->releaseQueuedRequests();
    // Release ordering pairs with the acquire in loadOutcome: a main-thread reader that sees
    // kLoaded or kFailed also sees every write the loader made before it.
    outcome_.store(loaded ? LoadOutcome::kLoaded : LoadOutcome::kFailed, std::memory_order_release);
    AppDelegate* app = AppDelegate::get();
    // The app is called on the loader thread, after the outcome is already visible.
    if (loaded) {
        app->levelFinishedLoading();
    } else {
        app->levelLoadingFailed();
    }
}

namespace {

// The level's sheets and background picture not yet in the cache, read and inflated on workers
// while the loader builds the rest of the level.
void prefetchLevelPictures(const platform::PlistValue& level) {
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    std::vector<std::string> files;
    auto add = [&](const std::string& name) {
        // Skips empty names, "particle", names that are not bundle names and textures already
        // cached under "<name>.pvr.ccz"; the worker gets the full bundle path, not the key.
        if (name.empty() || name == "particle" || !LevelSource::isBundleName(name)) return;
        if (!textures->textureForKey(name + ".pvr.ccz"))
            files.push_back(CCFileUtils::fullPathFromRelativePath(name + ".pvr.ccz"));
    };
    const platform::PlistValue& sheets = level.get("sheetContainer");
    // Each "sheetContainer" element's "texture", then the settings' "bgImage".
    for (size_t i = 0; i < sheets.size(); ++i) add(levelString(sheets.at(i), "texture"));
    add(levelString(level.get("settings"), "bgImage"));
    CCPVRPrefetch::start(files);
}

}  // namespace

bool PlayLayer::loadLevel() {
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // The title's frames hold its sheet as well: with them left in the cache it stayed in memory through play.
    if (CCTexture2D* menuSheet = textures->textureForKey("MenuSheet.pvr.ccz"))
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromTexture(menuSheet);
    textures->removeTextureForKey("MenuSheet.pvr.ccz");
    platform::PlistValue level = platform::PlistValue::dict();
    // The effects are preloaded even when the read fails.
    const bool read = readLevelDictionary(&level);
    GameSoundManager* sounds = GameSoundManager::sharedManager();
    sounds->preloadEffects();
    // An unreadable level, a non-dictionary or an empty dictionary each fail the load before
    // anything is built.
    if (!read || !level.isDict() || level.empty()) {
        platform::logLine("PlayLayer: level " + levelSelect_ + " is empty or unreadable");
        return false;
    }
    levelDict_ = std::move(level);
    prefetchLevelPictures(levelDict_);
    // A sound manager that was never set up has no engine to wait for.
    soundEngine_ = sounds->state() == GameSoundManager::kStateCreated ? nullptr : sounds->soundEngine();
    // The NPC manager comes with the enemies.
    createLevelLayers();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet :
         {"particleImgSheet.plist", "BubbleSheet.plist", "lightSheet.plist", "CommonSheet_01.plist"})
        frames->addSpriteFramesWithFile(sheet);
    // Made here so that both fonts are cached by this thread, not when play starts.
    CCLabelBMFont::labelWithString("", "goldFont.fnt");
    CCLabelBMFont::labelWithString("", "softFont.fnt");
    particlesON_ = true;
    // initVars recreates every registry and list, so anything filed in them before this point
    // would be lost; it also seeds the generator before the level's random choices.
    initVars();
    // cancelLoad_ is set by cancelLoading or the destructor and is checked between steps.
    if (cancelLoad_) return false;
    // The melee pools and coin effects add their systems to "P1", so both batches must exist
    // first.
    addParticleBatchNodeForType("P1");
    addParticleBatchNodeForType("B1");
    createPlayer();
    createUI();
    createParallax();
    createActionLayer();
    // createUI and createActionLayer report failure through fail(), not through a return value.
    if (loadingFailed_ || cancelLoad_) return false;
    // Reset after the level's own steps, so play always starts with easings of 5 and 20.
    cameraEasingX_ = 5;
    cameraEasingY_ = 20;
    // A cancel that arrives during the last steps still fails the load.
    return !cancelLoad_;
}

bool PlayLayer::readLevelDictionary(platform::PlistValue* level) {
    // For "URL" the level comes from the game manager's current URL, and the read polls
    // cancelLoad_ so a cancel can stop it.
    if (levelSelect_ == "URL")
        return LevelSource::readFromURL(GameManager::sharedState()->currentURL(), level,
                                        [this] { return cancelLoad_.load(); });
    return LevelSource::readFromBundle(levelSelect_, level);
}

void PlayLayer::fail(const std::string& why) {
    // An empty reason logs nothing but still fails the load.
    if (!why.empty()) platform::logLine("PlayLayer: " + levelSelect_ + ": " + why);
    loadingFailed_ = true;
}

// ---- the loading steps ----

namespace {
// Process-wide and guarded by levelSeedLock_, because setLevelSeed and the loader's
// initVarsWithScreenSize can run on different threads.
std::optional<uint32_t> levelSeed_;
std::mutex levelSeedLock_;
}  // namespace

void PlayLayer::setLevelSeed(std::optional<uint32_t> seed) {
    std::lock_guard<std::mutex> lock(levelSeedLock_);
    levelSeed_ = seed;
}

void PlayLayer::initVars() { initVarsWithScreenSize(CCDirector::sharedDirector()->winSize()); }

void PlayLayer::initVarsWithScreenSize(CGSize size) {
    std::optional<uint32_t> seed;
    {
        std::lock_guard<std::mutex> lock(levelSeedLock_);
        // Copied under the lock; seeding happens after the lock is dropped.
        seed = levelSeed_;
    }
    if (seed.has_value()) {
        platform::seedRandom(*seed);
    } else {
        platform::seedRandomFromClock();
    }
    screenRect_ = mgScreenRect_ = fgScreenRect_ = CGRectZero;
    screenWidth_ = size.width;
    screenHeight_ = size.height;
    screenWidthHalf_ = size.width / 2;
    screenHeightHalf_ = size.height / 2;
    // A zero height gives an aspect ratio of 1 and so a sectionConvert_ of 1. For 1024×768 the
    // ratio is 1.333 and sectionConvert_ is 0.75.
    screenAspectRatio_ = size.height > 0 ? size.width / size.height : 1.0f;
    sectionConvert_ = 1.0f / screenAspectRatio_;

    cameraLimitTop_ = cameraLimitBottom_ = cameraLimitLeft_ = cameraLimitRight_ = 0;
    // Centred and 40 points below the top: y is 728 on a 768-high screen.
    infoTextAnchor_ = CGPointMake(screenWidth_ / 2, screenHeight_ - kInfoTextTop);
    cameraEasingX_ = 5;
    cameraEasingY_ = 20;
    // -1 means no section has been entered yet.
    lastSection_ = -1;
    zoomTarget_ = zoomValue_ = 0;
    sectionViewSpanX_ = sectionViewSpanY_ = 1;
    offCameraX_ = offCameraY_ = offCameraXTarget_ = offCameraYTarget_ = 0;

    // Each list is released and made empty again, so repeated calls neither leak nor keep old
    // objects; the melee pools, movingBlocks_ and triggerContainer_ are not in this set.
    for (CCArray** list : {&collisionReg_, &collisionRegProj_, &collisionRegSpecial_, &collisionRegInteract_,
                           &stanceSensitiveBlocks_, &periodicBlocks_, &toBeRemoved_, &spriteBatchArray_,
                           &refereceContainer_, &bigActionContainer_, &preLaunchObjects_, &coinEffectContainer_}) {
        releaseArray(list);
        *list = newArray();
    }
    coinEffectCounter_ = 0;
    // Holds pointers to particle batches that live only as children, so clearing it frees nothing.
    particleSheetKeeper_.clear();

    lastCameraPos_ = cameraPos_ = CGPointZero;
    loadingFailed_ = false;
    if (collisionDummy_) collisionDummy_->release();
    // Retained so it outlives the autorelease pool; the destructor releases it.
    collisionDummy_ = DummyObject::dummyWithRect(CGRectZero);
    collisionDummy_->retain();
    bgName_.clear();
    BGMusicOn_ = true;
}

void PlayLayer::createLevelLayers() {
    actionLayer_ = CCLayer::node();
    addChild(actionLayer_, kZActionLayer);
    roundedLayer_ = CCLayer::node();
    addChild(roundedLayer_, kZRoundedLayer);
}

void PlayLayer::createPlayer() {
    setPlayer(Player::playerWithPlayLayer(this));
    player_->setPlayLayer(this);
    // The player joins actionLayer_ as a child only later, in createActionLayer, after readPlist
    // succeeds.
    player_->setParentContainer(actionLayer_);
}

void PlayLayer::setPlayer(Player* player) {
    // Retain comes before release, so passing the current player again cannot free it.
    if (player) player->retain();
    if (player_) player_->release();
    player_ = player;
    GameManager::sharedState()->setPlayerPointer(player);
}

void PlayLayer::createUI() { createUIWithControlLayer(ControlLayer::layerWithColor(ccc4(0, 0, 0, 0))); }

void PlayLayer::createUIWithControlLayer(ControlLayer* hud) {
    // A null HUD fails the load, and no overlay or info panel is built.
    if (!hud) {
        fail("the HUD cannot be built");
        return;
    }
    controlLayer_ = hud;
    addChild(controlLayer_, kZControlLayer);
    // Black, but hidden at opacity 0 until a fade uses it.
    overlayLayer_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 255));
    overlayLayer_->setOpacity(0);
    overlayLayer_->setVisible(false);
    addChild(overlayLayer_, kZOverlayLayer);
    GameManager::sharedState()->setControlLayer(controlLayer_);

    infoTextBG_ = CCLayerColor::layerWithColor(ccc4(10, 10, 40, 255), kInfoPanelWidth, kInfoPanelHeight);
    infoTextBG_->setOpacity(0);
    infoTextBG_->setVisible(false);
    controlLayer_->addChild(infoTextBG_, kZInfoTextBG);
    infoTextBGActive_ = false;
    // Panel x is (width − 396) / 2 and y is anchor − 70. On 1024×768 that gives x 314 and y 658,
    // so its top at 738 sits 30 points under the screen's top.
    infoTextBG_->setPosition(CGPointMake((screenWidth_ - kInfoPanelWidth) / 2, infoTextAnchor_.y - kInfoPanelBelowText));
}

void PlayLayer::createParallax() {
    parallax_ = CCParallaxNode::node();
    middleParallax_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 0));
    frontParallax_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 0));
    middleParallax_->setOnlyContainer(true);
    frontParallax_->setOnlyContainer(true);
    addChild(parallax_, kZParallax);
    addChild(middleParallax_, kZMiddleParallax);
    addChild(frontParallax_, kZFrontParallax);
}

CCSprite* PlayLayer::repeatingBackground(const std::string& name) {
    if (!LevelSource::isBundleName(name)) {
        platform::logLine("Level: background \"" + name + "\" is not a bundle name; no background");
        return nullptr;
    }
    CCSprite* background = CCSpriteNoBlend::spriteWithFile(name + ".pvr.ccz");
    if (!background) {
        platform::logLine("Level: background " + name + ".pvr.ccz cannot be loaded; no background");
        return nullptr;
    }
    // Pictures shorter than the window (or narrower than the camera's travel) would leave black
    // bands: across it repeats, and above and below its edge rows go on with clamped wrap.
    const CGRect rect = background->textureRect();
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // At least four copies, or enough to cover twice the window width: a 512-wide picture in a
    // 1024 window gives 4, a 300-wide one gives ceil(6.83) = 7.
    const float repeats = std::max(4.0f, std::ceil(2 * win.width / std::max(rect.size.width, 1.0f)));
    // extra is 2048 for 1024×768. The rect starts 2048 below the picture and is h + 4096 tall, and
    // the anchor y of 2048 / (h + 4096), about 0.444 for h = 512, keeps the picture's bottom row
    // at the position.
    const float extra = 2 * std::max(win.width, win.height);
    background->setTextureRect(CGRectMake(0, -extra, rect.size.width * repeats, rect.size.height + 2 * extra));
    background->setAnchorPoint(CGPointMake(0, extra / (rect.size.height + 2 * extra)));
    background->setPosition(CGPointZero);
    // REPEAT across makes the wide rect tile the picture; CLAMP_TO_EDGE up and down stretches the
    // edge rows into the extra space. These parameters belong to the texture, so every sprite
    // sharing it gets them.
    background->texture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    return background;
}

void PlayLayer::addBackground(const std::string& name, float offsetY) {
    CCSprite* background = repeatingBackground(name);
    if (!background) return;
    // Recorded only for a background that was actually made; the destructor removes this key from
    // the texture cache.
    bgName_ = name + ".pvr.ccz";
    // A ratio of 0.05 moves the picture one twentieth as far as the camera.
    parallax_->addChild(background, kZBackground, CGPointMake(0.05f, 0.05f), CGPointMake(0, offsetY));
}

void PlayLayer::createActionLayer() {
    actionButton_ = ActionButton::createActionButtonWithType(1);
    if (!actionButton_) {
        fail("the action button cannot be built");
        return;
    }
    actionLayer_->addChild(actionButton_, kZActionButton);
    cameraTarget_ = CCSprite::spriteWithFile("bluesquare.png");
    if (!cameraTarget_) {
        fail("the camera target bluesquare.png cannot be loaded");
        return;
    }
    actionLayer_->addChild(cameraTarget_, kZCameraTarget);
    cameraTarget_->setVisible(false);

    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // plus: the play world's own sheet (CCSpriteSheetPlus) rather than a plain batch.
    auto sheet = [&](const char* name, int z, ccBlendFunc* blend, bool culled, bool plus) -> CCSpriteBatchNode* {
        frames->addSpriteFramesWithFile(std::string(name) + ".plist");
        // By its bundle path, which is how the frame cache names the sheet's texture: the batch and
        // the frames then share one texture.
        const std::string texture = CCFileUtils::fullPathFromRelativePath(std::string(name) + ".pvr.ccz");
        CCSpriteBatchNode* batch =
            plus ? CCSpriteSheetPlus::batchNodeWithFile(texture) : CCSpriteBatchNode::batchNodeWithFile(texture);
        if (!batch) {
            fail(std::string("the sheet ") + name + " cannot be loaded");
            return nullptr;
        }
        if (blend) batch->setBlendFunc(*blend);
        if (culled) batch->enableBoundsCheckWithRect(&screenRect_);
        actionLayer_->addChild(batch, z);
        return batch;
    };
    ccBlendFunc additive = kAdditive;
    // Applies to textures made after this call, so it is set before the sheets below are loaded.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    effectsSheet_ =
        static_cast<CCSpriteSheetPlus*>(sheet("Effects_spritesheet_01", kZEffectsSheets, nullptr, true, true));
    tempEffectsSheet_ = static_cast<CCSpriteSheetPlus*>(sheet("laserTest", kZEffectsSheets, &additive, false, true));
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    itemSheet_ = sheet("UISheet", kZItemSheet, nullptr, true, false);
    blendedSheet_ = sheet("FireflySheet", kZEffectsSheets, &additive, true, false);
    // All four sheets are tried before this check, so each failing one gets its own log line.
    if (loadingFailed_) return;

    // On failure the player never joins the action layer and no pools are made.
    if (!readPlist(levelDict_)) return;
    actionLayer_->addChild(player_, kZPlayer);
    player_->createProjectiles();
    createMeleePools();
    postLoadingProcess();
}

void PlayLayer::createMeleePools() {
    // Any earlier pools are freed first. A plist that does not load skips its slot, so a pool can
    // hold fewer than ten systems; the turn indexes start again at 0.
    releaseArray(&fireParticleContainer_);
    releaseArray(&frostParticleContainer_);
    fireParticleContainer_ = newArray(10);
    frostParticleContainer_ = newArray(10);
    fireHitIdx_ = frostHitIdx_ = 0;
    for (int i = 0; i < 10; ++i) {
        // The pairs copy the array pointers only after newArray has replaced them, so they point
        // at the new pools.
        for (auto pool : {std::make_pair("meleeHitFire.plist", fireParticleContainer_),
                          std::make_pair("meleeHitFrost.plist", frostParticleContainer_)}) {
            CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(pool.first);
            if (!system) continue;
            system->setPositionType(kCCPositionTypeGrouped);
            system->stopSystem();
            pool.second->addObject(system);
            addParticleSystem(system, "P1");
        }
    }
}

void PlayLayer::postLoadingProcess() {
    for (int i = 0; i < 5; ++i) {
        // Five stopped systems wait in coinEffectContainer_, which initVars made; a missing plist
        // leaves fewer.
        CCParticleSystemQuadExtra* coins = CCParticleSystemQuadExtra::particleWithFile("coinEffect.plist");
        if (!coins) continue;
        coins->stopSystem();
        coins->setPositionType(kCCPositionTypeGrouped);
        addParticleSystem(coins, "P1");
        coinEffectContainer_->addObject(coins);
    }
}

}  // namespace glimward

namespace glimward {

// ---- the start of play ----

void PlayLayer::initLevel() {
    // Runs on the main thread after kLoaded: the schedules and actions the loader queued start
    // here, before the frame update is scheduled.
    CCScheduler::sharedScheduler()->applyQueuedRequests();
    GameManager* game = GameManager::sharedState();
    // The origin stands in when there is no player.
    game->setLastSafeSpot(player_ ? player_->position() : CGPointZero);
    CCTextureCache::sharedTextureCache()->dumpCachedTextureInfo();
    connectItemHooks();
    refreshView();
    if (player_) player_->activateObject(kCallDirect);
    // The music starts silent and is paused at once; it is resumeBGMusic(false) that brings it
    // back.
    if (useBGMusic_ && soundEngine_) {
        soundEngine_->rewindBackgroundMusic();
        soundEngine_->setBackgroundMusicVolume(0);
        soundEngine_->playBackgroundMusic(backgroundMusic_);
        soundEngine_->pauseBackgroundMusic();
        resumeBGMusic(false);
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("particleImgSheet.plist");
    enterPlayer(fadeEntry_);
    scheduleUpdateWithPriority(1);
}

// ---- teardown ----

PlayLayer::~PlayLayer() {
    // Cancel first, so a loader still running stops at its next step; after the join nothing else
    // touches the layer.
    cancelLoad_ = true;
    waitForLoader();
    // What the loader registered must be in place before it is taken down with the level.
    CCScheduler::sharedScheduler()->applyQueuedRequests();
    GameManager* game = GameManager::sharedState();
    game->clearLevelSpecificValues();
    // Actions and selectors are stopped before the nodes are released, so none runs on a freed
    // node.
    for (CCArray* section : sections_) stopEverything(section);
    stopEverything(refereceContainer_);
    releaseLevelContents();
    if (collisionDummy_) collisionDummy_->release();
    collisionDummy_ = nullptr;
    releaseWeather();
    ObjectAnimationManager::purgeSharedState();
    ProjectileAnimationManager::purgeSharedState();
    MVObjectManager::purgeSharedState();
    CCAnimationCache::purgeSharedAnimationCache();
    // The enemy manager goes with the level, unless a newer level is already building its enemies.
    if (!game->playLayer() || game->playLayer() == this) NPCManager::purgeSharedManager();
    // bgName_ is empty when no background was added.
    if (!bgName_.empty()) CCTextureCache::sharedTextureCache()->removeTextureForKey(bgName_);
    for (const std::string& picture : lessonPictures_)
        CCTextureCache::sharedTextureCache()->removeTextureForKey(picture);
    game->printContents();
    // What the level gave (gold, items, uniques, events) is kept even if the game dies before the
    // next save point; a level whose load failed or was cancelled gave nothing, and a quit stays quick.
    if (loadOutcome() != LoadOutcome::kFailed) game->saveCurrentState();
    // Another level may already have registered itself: only this layer's links are cleared.
    if (game->playLayer() == this) {
        disconnectItemHooks();
        game->setPlayLayer(nullptr);
    }
    // These pointers are cleared only while they still name this layer's objects, since a newer
    // level may have replaced them.
    if (game->controlLayer() == controlLayer_) game->setControlLayer(nullptr);
    if (player_ && game->playerPointer() == player_) game->setPlayerPointer(nullptr);
    // Released only after the game manager's pointer to it was cleared.
    if (player_) player_->release();
    player_ = nullptr;
    AppDelegate::get()->setReadyToLoad(true);
}

void PlayLayer::stopEverything(CCArray* objects) {
    // A null list is ignored; every entry is treated as a CCNode.
    if (!objects) return;
    for (uint32_t i = 0; i < objects->count(); ++i) {
        CCNode* node = static_cast<CCNode*>(objects->objectAtIndex(i));
        node->stopAllActions();
        node->unscheduleAllSelectors();
    }
}

void PlayLayer::releaseGrid(std::vector<CCArray*>* grid) {
    // Each list is released once and the vector emptied, so a second call does nothing.
    for (CCArray* list : *grid) list->release();
    grid->clear();
}

// Everything the level built: children, registries, lists and tables. Also what a failed load
// leaves behind, so that a failed layer holds no layers.
void PlayLayer::releaseLevelContents() {
    // Children go first; the pointers below were held only as children, so they are just nulled.
    removeAllChildrenWithCleanup(true);
    actionLayer_ = roundedLayer_ = nullptr;
    controlLayer_ = nullptr;
    overlayLayer_ = infoTextBG_ = middleParallax_ = frontParallax_ = nullptr;
    parallax_ = nullptr;
    effectsSheet_ = tempEffectsSheet_ = nullptr;
    particleSheetKeeper_.clear();
    lightBatchNode_ = nullptr;
    itemSheet_ = blendedSheet_ = nullptr;
    cameraTarget_ = nullptr;
    actionButton_ = nullptr;
    introContainer_ = nullptr;
    activeInfoText_ = nullptr;
    activeActionTrigger_ = nullptr;
    playerLight_ = nullptr;
    spotlightLayer_ = nullptr;
    // The owned lists from initVars, plus the pools, movingBlocks_ and triggerContainer_, each
    // released and nulled.
    for (CCArray** list : {&collisionReg_, &collisionRegProj_, &collisionRegSpecial_, &collisionRegInteract_,
                           &stanceSensitiveBlocks_, &periodicBlocks_, &toBeRemoved_, &spriteBatchArray_,
                           &refereceContainer_, &bigActionContainer_, &preLaunchObjects_, &coinEffectContainer_,
                           &fireParticleContainer_, &frostParticleContainer_, &movingBlocks_, &triggerContainer_})
        releaseArray(list);
    // Each group array holds one retain from the map, given back before the map is cleared.
    for (auto& group : groupContainer_) group.second->release();
    groupContainer_.clear();
    for (auto& group : itemSensitiveGroup_) group.second->release();
    itemSensitiveGroup_.clear();
    bannedGlobalGroups_.clear();
    for (std::vector<CCArray*>* grid :
         {&sections_, &npcContainer_, &inactiveBlocks_, &bgGridContainer_, &mgGridContainer_, &fgGridContainer_})
        releaseGrid(grid);
    // Not owned; only the pointer is dropped.
    targetPointer_ = nullptr;
}

}  // namespace glimward
