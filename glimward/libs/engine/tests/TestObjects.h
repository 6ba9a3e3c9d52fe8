#pragma once
// Small reference-counted objects that record what happens to them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/NSObject.h"

namespace glimward::test {

// Shared record of calls and destructions, in order, as "name.event".
using EventLog = std::vector<std::string>;

class Probe : public NSObject {
public:
    explicit Probe(std::string name = "probe", EventLog* log = nullptr) : name(std::move(name)), log(log) {}
    ~Probe() override { record("dead"); }

    void update(float dt) { call("update", dt, onUpdate); }
    void tick(float dt) { call("tick", dt, onTick); }
    void tock(float dt) { call("tock", dt, onTock); }
    void poke() { record("poke"); if (onPoke) onPoke(this); }
    void pokeWith(Probe* other) { record("poke:" + other->name); }

    std::string name;
    EventLog* log;
    std::vector<float> deltas;  // every delta handed to update, tick or tock
    std::function<void(Probe*, float)> onUpdate, onTick, onTock;
    std::function<void(Probe*)> onPoke;

private:
    void record(const std::string& event) {
        if (log) log->push_back(name + "." + event);
    }
    void call(const char* event, float dt, const std::function<void(Probe*, float)>& hook) {
        record(event);
        deltas.push_back(dt);
        if (hook) hook(this, dt);
    }
};

}  // namespace glimward::test
