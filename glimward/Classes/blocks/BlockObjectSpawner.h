#pragma once
// A trap area whose shot takes one inactive member of a group, resets it and places it at the
// spawner, as long as fewer than maxObjects members are active (0: no cap). It shows nothing.
#include <string>

#include "Trap.h"
#include "platform/PlistValue.h"

namespace glimward {

class BlockObjectSpawner : public TrapArea {
public:
    // Autoreleased: "spawnGroupID", "maxObjects", "interval".
    static BlockObjectSpawner* createObjectSpawner(const platform::PlistValue& element);
    bool initObjectSpawner(const platform::PlistValue& element);

    void spawnObject();
    void fireProjectile() override { spawnObject(); }
    // Always invisible.
    void setInvisible(bool invisible) override { TrapArea::setInvisible(true); }

    int maxObjects() const { return maxObjects_; }
    const std::string& spawnGroupID() const { return spawnGroupID_; }

private:
    int maxObjects_ = 0;
    std::string spawnGroupID_;
};

}  // namespace glimward
