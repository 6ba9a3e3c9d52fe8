#pragma once
// The enemy definitions ("enemyDefinitions.plist") and the factories of enemies and AI commands
// from level entries. Each AI type has a creator in one table, in the order the types are tested;
// the enemy kinds fill their rows. An unknown kind or AI type is one log line and null.
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "nodes/CCNode.h"
#include "platform/PlistValue.h"

namespace glimward {

class AICommand;
class NPC;

class NPCManager : public CCNode {
public:
    // Makes an autoreleased enemy of the kind (NPC::NPCWithType of its class).
    using Creator = std::function<NPC*(const std::string& kind)>;

    static NPCManager* instance();
    // Releases the shared manager (the next instance() reads the file again).
    static void purgeSharedManager();
    ~NPCManager() override;

    // Every AI type the factory knows, in the order createNPC tests them.
    static const std::vector<std::string>& aiTypes();
    // Fills the row of a known AI type; false (one log line) for a type outside the table.
    bool setCreator(const std::string& aiType, Creator creator);

    // Null for a kind the file does not define.
    const platform::PlistValue* getDefinition(const std::string& kind) const;
    const platform::PlistValue& definitions() const { return definitions_; }
    // Autoreleased, set up from the entry and not yet activated; null for an unknown kind or type.
    NPC* createNPC(const platform::PlistValue& entry);
    // Autoreleased; an unknown "commandType" gives a command that does nothing.
    AICommand* createCommand(const platform::PlistValue& entry) const;
    // The animation-name constant equal to the name, or "".
    static std::string convertToTimeConstant(const std::string& name);

    void setLoaded(const std::string& kind);
    bool animLoaded(const std::string& kind) const;

private:
    NPCManager() = default;
    bool init() override;

    platform::PlistValue definitions_;
    std::vector<Creator> creators_;  // by the index of aiTypes()
    std::set<std::string> loadedAnims_;
    mutable std::mutex lock_;  // the loader thread and the main thread both ask
};

}  // namespace glimward
