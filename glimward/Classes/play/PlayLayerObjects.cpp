// PlayLayer: the factories of the loader's smaller containers: enemies, pickups, fireflies, texts,
// scenery and AI commands.
#include "AICommand.h"
#include "BlockItem.h"
#include "BlockTextArea.h"
#include "ControlLayer.h"
#include "sprites/CCSpriteBatchNode.h"
#include "CCSpriteSolid.h"
#include "Firefly.h"
#include "GameManager.h"
#include "ItemDropper.h"
#include "ItemManager.h"
#include "LevelValues.h"
#include "NPC.h"
#include "NPCManager.h"
#include "PlayLayer.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// These are the z orders for enemy flash sprites and for tutorial, chat and free-floating texts.
constexpr int kZFlashSprite = 91;
constexpr int kZTutorialText = 101, kZChatText = 91, kZFreeText = 89;
constexpr int kDefaultTextWidth = 380;

// A light's opacity and colour from its element ("opacity", "red", "green", "blue" from 0 to 1).
void applyLight(Block* block, const platform::PlistValue& e) {
    block->setBaseOpacity(levelLightOpacity(e));
    block->setColor(ccc3(levelColourByte(e, "red"), levelColourByte(e, "green"), levelColourByte(e, "blue")));
}

struct ParallaxRatio {
    const char* plane;
    float x, y;
};
// Each plane's x and y rates come from this table. A plane not listed keeps its position
// unchanged.
constexpr ParallaxRatio kParallaxRatios[] = {{"bg", 0.3f, 0.2f}, {"mg", 0.5f, 0.5f}, {"fg", 1.5f, 1.5f}};

}  // namespace

NPC* PlayLayer::createNPC(const platform::PlistValue& element) {
    // NPCManager returns null for an element it cannot build, and nothing is filed then.
    NPC* npc = NPCManager::instance()->createNPC(element);
    if (!npc) return nullptr;
    npc->setP_uID(levelInt(element, "p_uID"));
    if (element.contains("dropItem")) npc->setItemDropper(ItemDropper::createItemDropper(element.get("dropItem")));
    const int section = sectionForPos(npc->position());
    npc->setSpawnSection(section);
    // Above the top margin an enemy is built but filed in no section: it never wakes by the camera.
    if (grid_.contains(section) && !npcContainer_.empty()) npcContainer_[section]->addObject(npc);
    // The enemy is filed under both its own group and the element's global group. fileInGroup
    // drops either ID if it fails isLevelGroupID.
    storeBlockInGroup(npc, npc->groupID());
    storeBlockInGroup(npc, levelString(element, "globalGroupID"));
    refereceContainer_->addObject(npc);

    const std::string customZ = levelString(element, "customZLayer");
    // An empty or "0" customZLayer draws the enemy on its sheet's batch at z 0. Any other value
    // puts it on the action layer, one above that type's z.
    if (customZ.empty() || customZ == "0") {
        const std::string sheet = npc->spriteSheet(), type = "NPC";
        CCNode* batch = getSpriteBatchNode(&sheet, &type);
        if (!batch) platform::logLine("PlayLayer: enemy sheet \"" + sheet + "\" is not loaded; the enemy will not draw");
        npc->setParentContainer(batch);
        npc->setObjectZ(0);
    } else {
        npc->setParentContainer(actionLayer_);
        npc->setObjectZ(getZValueForType(&customZ) + 1);
    }
    if (CCSpriteSolid* flash = npc->getFlashSprite(); flash && actionLayer_) actionLayer_->addChild(flash, kZFlashSprite);
    return npc;
}

BlockItem* PlayLayer::createItem(const platform::PlistValue& element) {
    return createItem(element, levelBool(element, "isDropped"));
}

BlockItem* PlayLayer::createItem(const platform::PlistValue& element, bool dropped) {
    // The pickup key is uniqueID when it passes isLevelGroupID, and itemType otherwise. A key the
    // item manager already counts as picked up builds nothing, so collected items do not reappear.
    std::string key = levelString(element, "uniqueID");
    if (!isLevelGroupID(key)) key = levelString(element, "itemType");
    ItemManager* items = GameManager::sharedState()->itemManager();
    if (items && items->isItemPickedUp(key)) return nullptr;
    BlockItem* item = BlockItem::createBlockItem(element);
    if (!item) return nullptr;
    item->setP_uID(levelInt(element, "p_uID"));
    item->setPosition(levelPoint(element, "position"));
    item->setParentContainer(itemSheet_);
    item->setObjectZ(0);
    // Dropped items stay out of sections and out of the reference container until their owner
    // drops them.
    if (!dropped) {
        addToSection(item, false);
        refereceContainer_->addObject(item);
    }
    return item;
}

BlockTextArea* PlayLayer::createTextArea(int order, const std::string& text, const std::string& groupID, int width,
                                         CGPoint align, const std::string* font) {
    // With no font given, the text uses chatFont.fnt. Every text area starts hidden and is filed
    // in its group.
    BlockTextArea* block = BlockTextArea::createTextAreaWithString(text, static_cast<float>(width), order, align,
                                                                   font ? *font : std::string("chatFont.fnt"));
    if (!block) return nullptr;
    block->setGroupID(groupID);
    storeBlockInGroup(block, groupID);
    block->setVisible(false);
    return block;
}

void PlayLayer::createTextElement(const platform::PlistValue& e) {
    const bool tutorial = levelBool(e, "tutorial"), chat = levelBool(e, "chat");
    const bool freeFloating = levelBool(e, "freeFloating");
    // A tutorial always gets kDefaultTextWidth. A chat with maxWidth 250 gets 250, and a maxWidth
    // of 0 falls back to 380.
    const int maxWidth = levelInt(e, "maxWidth");
    const std::string bigFont = "bigFont.fnt";
    BlockTextArea* text =
        createTextArea(levelInt(e, "order"), levelString(e, "textString"), levelString(e, "groupID"),
                       maxWidth != 0 && !tutorial ? maxWidth : kDefaultTextWidth,
                       chat ? CGPointMake(0, 0.5f) : CGPointMake(0, 1.0f), freeFloating ? &bigFont : nullptr);
    if (!text) return;
    // The first flag that is set wins: tutorial, then chat, then free-floating. Only free-floating
    // text is filed in a section and shown at once.
    if (tutorial) {
        placeInInfoPanel(text);
    } else if (chat) {
        text->createBubble();
        if (roundedLayer_) roundedLayer_->addChild(text, kZChatText);
        text->setPosition(levelPoint(e, "position"));
        text->flipBubble(levelBool(e, "flipBubble"));
    } else if (freeFloating) {
        if (roundedLayer_) roundedLayer_->addChild(text, kZFreeText);
        text->setAddToDisabled(true);
        text->setPosition(levelPoint(e, "position"));
        addToSection(text, true);
        text->showAll();
        text->setSleeping(false);
    } else {
        // Plain text is anchored top centre but gets no parent here.
        text->setAnchorPoint(CGPointMake(0.5f, 1));
    }
}

void PlayLayer::placeInInfoPanel(BlockTextArea* text) {
    if (!text) return;
    // The text moves to the control layer only if it is not already there. With cleanup false, its
    // actions survive the move.
    if (controlLayer_ && text->parent() != controlLayer_) {
        if (text->parent()) text->removeFromParentAndCleanup(false);
        controlLayer_->addChild(text, kZTutorialText);
    }
    text->setAnchorPoint(CGPointMake(0.5f, 1));
    text->setPosition(infoTextAnchor_);
}

Firefly* PlayLayer::createFirefly(CGPoint position, float scale) {
    Firefly* firefly = Firefly::initFirefly(scale);
    if (!firefly) return nullptr;
    firefly->setStartPosition(position);
    // Disabled first, so that the section filing puts it in the section's inactive list.
    firefly->setAddToDisabled(true);
    addToSection(firefly, false);
    if (!blendedSheet_) platform::logLine("PlayLayer: the firefly sheet is not loaded; fireflies will not draw");
    firefly->setParentContainer(blendedSheet_);
    firefly->setObjectZ(0);
    refereceContainer_->addObject(firefly);
    return firefly;
}

void PlayLayer::createFireflyElement(const platform::PlistValue& e) {
    // Only the x of "scale" is used, as a single uniform scale.
    Firefly* firefly = createFirefly(levelPoint(e, "position"), levelPoint(e, "scale").x);
    if (!firefly) return;
    firefly->setP_uID(levelInt(e, "p_uID"));
    if (levelBool(e, "isLight")) applyLight(firefly, e);
}

void PlayLayer::createBackgroundObject(const platform::PlistValue& e) {
    const CGPoint position = levelPoint(e, "position");
    const std::string plane = levelString(e, "bgType");
    CGPoint at;
    // Neither flag means no block is built.
    if (levelBool(e, "relativePosition")) {
        at = getParallaxPositionFrom(position, plane);
    } else if (levelBool(e, "relativeGroup")) {
        // The group keeps its shape around one converted anchor.
        const CGPoint target = levelPoint(e, "relativeTarget");
        // On the mg plane with a 480×320 screen, target (400, 200) converts to (320, 180). A piece
        // at (450, 230) then lands at (370, 210).
        const CGPoint anchor = getParallaxPositionFrom(target, plane);
        at = CGPointMake(anchor.x + position.x - target.x, anchor.y + position.y - target.y);
    } else {
        return;
    }
    Block* block = Block::blockWithTexture(levelString(e, "texture"));
    if (!block) return;
    const CGPoint scale = levelPoint(e, "scale"), flipped = levelPoint(e, "flipped");
    block->setScaleX(scale.x);
    block->setScaleY(scale.y);
    block->setPosition(at);
    block->setFlipX(static_cast<int>(flipped.x) != 0);
    block->setFlipY(static_cast<int>(flipped.y) != 0);
    block->setRotation(levelReal(e, "rotation"));
    block->setVisible(false);
    if (levelBool(e, "isLight")) applyLight(block, e);
    storeBlockInGroup(block, levelString(e, "groupID"));

    // Above the top margin scenery is built but filed in no grid: it never shows.
    const int section = sectionForPos(block->position());
    // Only bg and mg scenery is filed in a section grid here.
    const std::vector<CCArray*>* grid = plane == "bg" ? &bgGridContainer_ : plane == "mg" ? &mgGridContainer_ : nullptr;
    if (grid && grid_.contains(section) && !grid->empty()) (*grid)[section]->addObject(block);

    const std::string sheet = levelString(e, "spriteSheet");
    CCSpriteBatchNode* batch = getSpriteBatchNode(&sheet, &plane);
    if (!batch)
        platform::logLine("PlayLayer: scenery sheet \"" + sheet + "\" (" + plane +
                          ") is not loaded; the scenery will not draw");
    block->setParentContainer(batch);
    block->setObjectZ(levelInt(e, "zValue"));
}

CGPoint PlayLayer::getParallaxPositionFrom(CGPoint point, const std::string& type) const {
    for (const ParallaxRatio& r : kParallaxRatios) {
        if (type != r.plane) continue;
        // The screen centre stays fixed. On the bg plane with width 480, x = 240 gives 240 × 0.3 +
        // 0.7 × 240, which is 240 again.
        return CGPointMake(point.x * r.x + (1 - r.x) * screenWidth_ / 2, point.y * r.y + (1 - r.y) * screenHeight_ / 2);
    }
    return point;
}

void PlayLayer::createCommands(const platform::PlistValue& element) {
    const std::string groupID = levelString(element, "groupID");
    const platform::PlistValue& commands = element.get("commands");
    for (size_t i = 0; i < commands.size(); ++i) {
        // Entries are looked up as command_0 up to command_{n-1}, where n is the size of commands.
        // Each one goes into the element's group.
        const platform::PlistValue& entry = commands.get("command_" + std::to_string(i));
        if (!entry.isDict()) continue;
        storeBlockInGroup(NPCManager::instance()->createCommand(entry), groupID);
    }
}

void PlayLayer::installItemFactory() {
    // A dropper's pickup waits for its owner: it is in no section until it drops.
    ItemDropper::setItemFactory(
        [this](const platform::PlistValue& definition) -> NSObject* { return createItem(definition, true); });
}

// readPlist clears the factory right after the NPC container, so droppers made later do not call
// back into this layer.
void PlayLayer::removeItemFactory() { ItemDropper::setItemFactory(nullptr); }

}  // namespace glimward
