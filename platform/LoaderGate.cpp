/*
 * Keeps one process-wide count of held passes, guarded by a mutex, with a condition variable that
 * wakes waiters each time a pass is let go. enter raises the count under the lock, a Pass's
 * release lowers it once and notifies every waiter, and the wait methods block until the count is
 * zero.
 */
#include "LoaderGate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct GateState {
    std::mutex mutex;
    std::condition_variable idle;
    int working = 0;
};

// Never destroyed: a late loader may still let its pass go during exit.
GateState& state() {
    static GateState* shared = new GateState();
    return *shared;
}

}  // namespace

// The pass already held is let go first, so assigning over a held pass cannot leave the count
// raised.
LoaderGate::Pass& LoaderGate::Pass::operator=(Pass&& other) noexcept {
    if (this != &other) {
        release();
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

void LoaderGate::Pass::release() {
    if (!held_) return;
    // Cleared before locking, so a later release or the destructor returns at once and each pass
    // lowers the count exactly once.
    held_ = false;
    GateState& gate = state();
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        --gate.working;
    }
    // The notification comes after the lock is dropped, so a woken waiter can take the mutex at
    // once.
    gate.idle.notify_all();
}

LoaderGate::Pass LoaderGate::enter() {
    GateState& gate = state();
    std::lock_guard<std::mutex> lock(gate.mutex);
    ++gate.working;
    return Pass(true);
}

void LoaderGate::waitUntilIdle() {
    GateState& gate = state();
    std::unique_lock<std::mutex> lock(gate.mutex);
    gate.idle.wait(lock, [&gate] { return gate.working == 0; });
}

bool LoaderGate::waitUntilIdleFor(double seconds) {
    GateState& gate = state();
    std::unique_lock<std::mutex> lock(gate.mutex);
    // With a predicate, wait_for returns the predicate's value at the timeout, so false means some
    // pass is still held.
    return gate.idle.wait_for(lock, std::chrono::duration<double>(seconds), [&gate] { return gate.working == 0; });
}

int LoaderGate::working() {
    GateState& gate = state();
    std::lock_guard<std::mutex> lock(gate.mutex);
    return gate.working;
}

}  // namespace platform
