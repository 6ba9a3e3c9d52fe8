#pragma once
// Loader threads (start-up, level loading) whose results the frames must not outrun in a
// fixed-step run. The thread that starts a loader takes a Pass before the thread exists and hands
// it to the loader, which lets it go once its results are handed over; a fixed-step frame loop
// calls waitUntilIdle() before each frame. A script's frame numbers then meet the same loaded
// state on any machine, however busy, and a run replays the same frames, pictures and saves.
namespace platform {

class LoaderGate {
public:
    // One piece of loader work in flight while held; movable, let go once (by release or at the end).
    class Pass {
    public:
        Pass() = default;
        Pass(Pass&& other) noexcept : held_(other.held_) { other.held_ = false; }
        Pass& operator=(Pass&& other) noexcept;
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass() { release(); }
        void release();
        bool held() const { return held_; }

    private:
        friend class LoaderGate;
        explicit Pass(bool held) : held_(held) {}
        bool held_ = false;
    };

    static Pass enter();
    // Blocks until no Pass is held.
    static void waitUntilIdle();
    // The same for at most `seconds`; true when no Pass is held.
    static bool waitUntilIdleFor(double seconds);
    static int working();
};

}  // namespace platform
