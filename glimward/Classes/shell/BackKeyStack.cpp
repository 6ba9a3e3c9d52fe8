#include "BackKeyStack.h"

namespace glimward {

void BackKeyStack::pop(const void* owner) {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        if (it->first == owner) {
            actions_.erase(std::next(it).base());
            return;
        }
    }
}

bool BackKeyStack::runTop() {
    if (actions_.empty()) return false;
    // A copy: the action may pop itself (leaving its screen) while it runs.
    const std::function<void()> action = actions_.back().second;
    if (action) action();
    return true;
}

}  // namespace glimward
