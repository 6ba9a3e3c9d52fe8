// PlayLayer: the factories of the loader's smaller containers: enemies, pickups and AI commands.
#include "AICommand.h"
#include "BlockItem.h"
#include "BlockTextArea.h"
#include "ControlLayer.h"
#include "CCSpriteBatchNode.h"
#include "CCSpriteSolid.h"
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

constexpr int kZFlashSprite = 91;
constexpr int kZTutorialText = 101, kZChatText = 91, kZFreeText = 89;
constexpr int kDefaultTextWidth = 380;

}  // namespace

NPC* PlayLayer::createNPC(const platform::PlistValue& element) {
    NPC* npc = NPCManager::instance()->createNPC(element);
    if (!npc) return nullptr;
    npc->setP_uID(levelInt(element, "p_uID"));
    if (element.contains("dropItem")) npc->setItemDropper(ItemDropper::createItemDropper(element.get("dropItem")));
    const int section = sectionForPos(npc->position());
    npc->setSpawnSection(section);
    // Above the top margin an enemy is built but filed in no section: it never wakes by the camera.
    if (grid_.contains(section) && !npcContainer_.empty()) npcContainer_[section]->addObject(npc);
    storeBlockInGroup(npc, npc->groupID());
    storeBlockInGroup(npc, levelString(element, "globalGroupID"));
    refereceContainer_->addObject(npc);

    const std::string customZ = levelString(element, "customZLayer");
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
    if (!dropped) {
        addToSection(item, false);
        refereceContainer_->addObject(item);
    }
    return item;
}

BlockTextArea* PlayLayer::createTextArea(int order, const std::string& text, const std::string& groupID, int width,
                                         CGPoint align, const std::string* font) {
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
    const int maxWidth = levelInt(e, "maxWidth");
    const std::string bigFont = "bigFont.fnt";
    BlockTextArea* text =
        createTextArea(levelInt(e, "order"), levelString(e, "textString"), levelString(e, "groupID"),
                       maxWidth != 0 && !tutorial ? maxWidth : kDefaultTextWidth,
                       chat ? CGPointMake(0, 0.5f) : CGPointMake(0, 1.0f), freeFloating ? &bigFont : nullptr);
    if (!text) return;
    if (tutorial) {
        if (controlLayer_) controlLayer_->addChild(text, kZTutorialText);
        text->setAnchorPoint(CGPointMake(0.5f, 1));
        text->setPosition(infoTextAnchor_);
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
        text->setAnchorPoint(CGPointMake(0.5f, 1));
    }
}

void PlayLayer::createCommands(const platform::PlistValue& element) {
    const std::string groupID = levelString(element, "groupID");
    const platform::PlistValue& commands = element.get("commands");
    for (size_t i = 0; i < commands.size(); ++i) {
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

void PlayLayer::removeItemFactory() { ItemDropper::setItemFactory(nullptr); }

}  // namespace glimward
