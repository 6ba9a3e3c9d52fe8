#pragma once
// One table per level factory: a kind name of the level file -> the creator that builds it, in the
// factory's test order. A row without a creator is a kind whose class comes later: building it is
// skipped with one log line. A name with no row is unknown, and fails the load.
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PlistValue.h"

namespace glimward {

class BaseGameEntity;
class PlayLayer;

class LevelKindTable {
public:
    // Builds the object of one element, autoreleased; null when nothing is built.
    using Creator = std::function<BaseGameEntity*(PlayLayer* layer, const platform::PlistValue& element)>;

    // what names the factory in log lines ("block", "trigger").
    LevelKindTable(std::string what, std::initializer_list<const char*> names);

    // The block kinds (the "type" key) and the trigger kinds (the "Type" key) of the level format.
    static LevelKindTable& blocks();
    static LevelKindTable& triggers();

    bool knows(const std::string& kind) const;
    // Every kind name, in the table's order.
    std::vector<std::string> kinds() const;
    // Connects a kind to its class; a kind the table does not know is added at the end. Returns
    // the creator it replaces.
    Creator setCreator(const std::string& kind, Creator creator);

    enum class Result { kBuilt, kSkipped, kUnknown };
    // Runs the kind's creator. kUnknown for a name with no row (logged "Unknown <what> type! kind"),
    // kSkipped for a row without a creator (logged once per kind).
    Result build(const std::string& kind, PlayLayer* layer, const platform::PlistValue& element,
                 BaseGameEntity** built);

private:
    struct Row {
        std::string name;
        Creator creator;
        bool skipLogged = false;
    };
    Row* find(const std::string& kind);

    std::string what_;
    std::vector<Row> rows_;
    mutable std::mutex mutex_;  // loader threads build levels while tests connect kinds
};

// Connects the kinds whose classes exist to their creators (the block table, or the trigger table).
void connectLevelKinds(LevelKindTable& table, bool blocks);
// The camera, event, info-text and flow trigger kinds.
void connectCameraEventFlowTriggerKinds(LevelKindTable& table);

}  // namespace glimward
