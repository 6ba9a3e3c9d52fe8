#pragma once
// What a key does: the action of the topmost screen or overlay. Each pushes its action when it
// enters and pops it when it leaves, so the top is always what the player sees. The back key
// (Escape) has a stack of its own; the other keys a screen takes (menu arrows, the item key) share
// one whose actions get the key's name.
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace glimward {

template <class... Args>
class KeyHandlerStack {
public:
    using Action = std::function<void(Args...)>;

    void push(const void* owner, Action action) { actions_.emplace_back(owner, std::move(action)); }
    // Removes the owner's newest action, wherever it sits.
    void pop(const void* owner) {
        for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
            if (it->first == owner) {
                actions_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Runs the top action; false when there is none.
    bool runTop(Args... args) {
        if (actions_.empty()) return false;
        // A copy: the action may pop itself (leaving its screen) while it runs.
        const Action action = actions_.back().second;
        if (action) action(args...);
        return true;
    }
    bool empty() const { return actions_.empty(); }

private:
    std::vector<std::pair<const void*, Action>> actions_;
};

using BackKeyStack = KeyHandlerStack<>;
using KeyPressStack = KeyHandlerStack<const std::string&>;

}  // namespace glimward
