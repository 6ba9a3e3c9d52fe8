#pragma once
// What the back key (Escape) does: the action of the topmost screen or overlay. Each pushes its
// action when it enters and pops it when it leaves, so the top is always what the player sees.
#include <functional>
#include <utility>
#include <vector>

namespace glimward {

class BackKeyStack {
public:
    void push(const void* owner, std::function<void()> action) { actions_.emplace_back(owner, std::move(action)); }
    // Removes the owner's newest action, wherever it sits.
    void pop(const void* owner);
    // Runs the top action; false when there is none.
    bool runTop();
    bool empty() const { return actions_.empty(); }

private:
    std::vector<std::pair<const void*, std::function<void()>>> actions_;
};

}  // namespace glimward
