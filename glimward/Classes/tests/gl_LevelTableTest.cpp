// Each bundled level file through the real loader: the loaded layer holds as many blocks, triggers,
// enemies and sections as the file itself says, and the level's start, photographed into the build
// tree, shows a drawn world.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BaseGameEntity.h"
#include "Block.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCParallaxNode.h"
#include "particles/CCParticleSystem.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "CampaignBundleTest.h"
#include "CampaignLevels.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "LevelKindTable.h"
#include "MenuScene.h"
#include "MenuSceneBackground.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "SaveTestHome.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

// Trigger kinds that act while the level loads (spawning or filing others) and leave no object.
const std::set<std::string> kLoadTimeKinds = {"TriggerRandomSpawn", "TriggerAdvancedRandomSpawn",
                                              "TriggerItemSensitiveGroup"};

int loadTimeElements(const platform::PlistValue& container) {
    int n = 0;
    for (size_t i = 0; i < container.size(); ++i) n += kLoadTimeKinds.count(container.at(i).getString("Type")) != 0;
    return n;
}

// An element of a global group a random spawn left out: the loader builds nothing for it.
bool banned(PlayLayer* layer, const platform::PlistValue& element) {
    const std::string group = element.getString("globalGroupID");
    return !group.empty() && layer->bannedGlobalGroups().count(group) != 0;
}

int bannedElements(PlayLayer* layer, const platform::PlistValue& container) {
    int n = 0;
    for (size_t i = 0; i < container.size(); ++i) n += banned(layer, container.at(i));
    return n;
}

// Counts what each kind table's creators build while it lives, and remembers the objects.
class BuildCounter {
public:
    BuildCounter() {
        wrap(LevelKindTable::blocks(), &blocks_, &blockTable_);
        wrap(LevelKindTable::triggers(), &triggers_, &triggerTable_);
    }
    ~BuildCounter() {
        for (auto& [kind, creator] : blockTable_) LevelKindTable::blocks().setCreator(kind, creator);
        for (auto& [kind, creator] : triggerTable_) LevelKindTable::triggers().setCreator(kind, creator);
    }
    void reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        blocks_.clear();
        triggers_.clear();
        kinds_.clear();
    }
    // The kinds of the container that built fewer objects than the file has elements of.
    std::string shortfall(const platform::PlistValue& container, const char* kindKey, PlayLayer* layer) const {
        std::map<std::string, int> inFile;
        for (size_t i = 0; i < container.size(); ++i)
            if (!banned(layer, container.at(i))) ++inFile[container.at(i).getString(kindKey)];
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (const auto& [kind, n] : inFile) {
            const auto at = kinds_.find(kind);
            const int made = at == kinds_.end() ? 0 : at->second;
            if (made < n && !kLoadTimeKinds.count(kind))
                out += "  " + kind + ": " + std::to_string(n) + " in the file, " + std::to_string(made) + " built\n";
        }
        return out;
    }
    std::vector<BaseGameEntity*> blocks() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return blocks_;
    }
    std::vector<BaseGameEntity*> triggers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return triggers_;
    }

private:
    void wrap(LevelKindTable& table, std::vector<BaseGameEntity*>* built,
              std::map<std::string, LevelKindTable::Creator>* saved) {
        for (const std::string& kind : table.kinds()) {
            LevelKindTable::Creator original = table.setCreator(kind, nullptr);
            (*saved)[kind] = original;
            if (!original) continue;  // a kind without a class stays without one
            table.setCreator(kind, [this, original, built, kind](PlayLayer* layer, const platform::PlistValue& e) {
                BaseGameEntity* object = original(layer, e);
                std::lock_guard<std::mutex> lock(mutex_);
                if (object) {
                    built->push_back(object);
                    ++kinds_[kind];
                }
                return object;
            });
        }
    }

    mutable std::mutex mutex_;
    std::vector<BaseGameEntity*> blocks_, triggers_;
    std::map<std::string, int> kinds_;
    std::map<std::string, LevelKindTable::Creator> blockTable_, triggerTable_;
};

class LevelTableTest : public CampaignBundleTest {};

// Everything the layer files in its per-section lists, each object once.
std::set<NSObject*> filedObjects(PlayLayer* layer) {
    std::set<NSObject*> filed;
    for (const std::vector<CCArray*>* lists : {&layer->sections(), &layer->inactiveBlocks()})
        for (CCArray* list : *lists)
            for (NSObject* object : *list) filed.insert(object);
    return filed;
}

template <class T>
T* childOfKind(CCNode* parent) {
    if (!parent || !parent->children()) return nullptr;
    for (NSObject* child : *parent->children())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

int filedEnemies(PlayLayer* layer) {
    std::set<NSObject*> enemies;
    for (CCArray* list : layer->npcContainer())
        for (NSObject* object : *list) enemies.insert(object);
    return static_cast<int>(enemies.size());
}

// Distinct colours, counted on a coarse grid of the picture (4 bits a channel).
struct PictureSummary {
    int colours = 0;
    double largestShare = 0;  // of the most common colour
};

PictureSummary summarise(const platform::Image& image) {
    std::map<uint32_t, int> counts;
    int samples = 0;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const uint8_t* p = image.pixel(x, y);
            ++counts[(uint32_t(p[0] >> 4) << 8) | (uint32_t(p[1] >> 4) << 4) | uint32_t(p[2] >> 4)];
            ++samples;
        }
    PictureSummary summary;
    summary.colours = static_cast<int>(counts.size());
    int largest = 0;
    for (const auto& [colour, n] : counts) largest = std::max(largest, n);
    summary.largestShare = samples ? double(largest) / samples : 1;
    return summary;
}

// The share of the picture that is not the black the view is cleared to.
double litShare(const platform::Image& image) {
    int lit = 0, samples = 0;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const uint8_t* p = image.pixel(x, y);
            lit += p[0] + p[1] + p[2] > 24;
            ++samples;
        }
    return samples ? double(lit) / samples : 0;
}

// Every block in the node tree below, each once; a particle block shows as its system, which the
// backdrop adopts while the block itself stays out of the tree.
void collectBlocks(CCNode* node, std::set<NSObject*>* found) {
    if (!node) return;
    if (dynamic_cast<Block*>(node) || dynamic_cast<CCParticleSystem*>(node)) found->insert(node);
    if (node->children())
        for (NSObject* child : *node->children()) collectBlocks(static_cast<CCNode*>(child), found);
}

// The picture is kept in the build tree and must show a drawn world: many colours, none filling it.
void expectDrawnWorld(const platform::Image& picture, const std::string& level) {
    const fs::path shots = fs::path(PROJECT_BUILD_DIR) / "glimward" / "level-shots";
    fs::create_directories(shots);
    const fs::path path = shots / (fs::path(level).stem().string() + ".png");
    EXPECT_TRUE(picture.savePng(path.string()));
    const PictureSummary summary = summarise(picture);
    EXPECT_GE(summary.colours, 12) << "a drawn world has many colours; see " << path;
    EXPECT_LT(summary.largestShare, 0.7) << "one colour fills most of " << path;
}

TEST_F(LevelTableTest, EachLevelHoldsWhatItsFileSaysAndItsStartShowsADrawnWorld) {
    std::vector<std::string> levels;
    for (const std::string& file : bundledLevelFiles())
        if (file != MenuSceneBackground::kLevelFile) levels.push_back(file);
    ASSERT_FALSE(levels.empty());
    BuildCounter built;
    platform::LogCapture log;

    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        const platform::PlistValue level = readBundledLevel(file);
        const LevelFileCounts expected = countsOf(level);
        built.reset();
        log.lines.clear();
        PlayScene* scene = PlayScene::sceneWithLevel(file);
        ASSERT_TRUE(scene);
        scene->retain();
        PlayLayer* layer = scene->playLayer();
        layer->waitForLoader();
        frames(1);
        ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded) << log.all();

        const std::set<NSObject*> filed = filedObjects(layer);
        auto unfiled = [&](const std::vector<BaseGameEntity*>& objects) {
            int n = 0;
            for (BaseGameEntity* object : objects) n += !filed.count(object);
            return n;
        };
        struct Row {
            const char* what;
            int inFile;
            int loaded;
        };
        const Row table[] = {
            {"blocks built", expected.blocks - bannedElements(layer, level.get("blockContainer")),
             static_cast<int>(built.blocks().size())},
            {"triggers built",
             expected.triggers - loadTimeElements(level.get("triggerContainer")) -
                 bannedElements(layer, level.get("triggerContainer")),
             static_cast<int>(built.triggers().size())},
            {"enemies filed", expected.npcs, filedEnemies(layer)},
            {"sections", expected.sections, layer->totalSections()},
            {"blocks not filed in a section", 0, unfiled(built.blocks())},
        };
        for (const Row& row : table)
            EXPECT_EQ(row.loaded, row.inFile) << row.what << "; the loader said:\n" << log.all();
        const std::string missing =
            built.shortfall(level.get("blockContainer"), "type", layer) +
            built.shortfall(level.get("triggerContainer"), "Type", layer);
        EXPECT_TRUE(missing.empty()) << "kinds that built nothing for some elements:\n" << missing;

        // The start as the player first sees it, after the entry has settled.
        scene->initLevel();
        director_->replaceScene(scene);
        frames(60);
        expectDrawnWorld(gl_->image(), file);
        // Without the far background the level's own objects must still fill part of the view.
        layer->parallax()->setVisible(false);
        frames(1);
        const platform::Image world = gl_->image();
        EXPECT_GE(summarise(world).colours, 8) << "the world before the far background is hardly drawn";
        EXPECT_GT(litShare(world), 0.05) << "the level's objects cover almost nothing of its start";

        director_->replaceScene(CCScene::node());
        frames(2);
        scene->release();
        NSAutoreleasePool::currentPool()->drain();
        // A panel the level opened (a tutorial at the start) paused play; the next level starts afresh.
        AppDelegate::get()->setReadyToLoad(true);
        AppDelegate::get()->setPaused(false);
    }
}

TEST_F(LevelTableTest, TheTitleBackdropBuildsEveryBlockOfItsFileAndShowsACave) {
    const std::string file = MenuSceneBackground::kLevelFile;
    const LevelFileCounts expected = countsOf(readBundledLevel(file));
    ASSERT_GT(expected.blocks, 0) << file << " is missing or empty";
    EXPECT_EQ(expected.triggers, 0);
    EXPECT_EQ(expected.npcs, 0);
    platform::LogCapture log;
    CCScene* title = MenuScene::scene();
    MenuScene* menu = childOfKind<MenuScene>(title);
    ASSERT_TRUE(menu && menu->menuBackground());
    std::set<NSObject*> blocks;
    collectBlocks(menu->menuBackground(), &blocks);
    EXPECT_EQ(static_cast<int>(blocks.size()), expected.blocks) << log.all();
    director_->replaceScene(title);
    frames(60);
    expectDrawnWorld(gl_->image(), file);
}

}  // namespace
}  // namespace glimward::test
