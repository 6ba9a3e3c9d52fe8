#pragma once
// Gives a worker thread the sound engine's OpenAL context as its own while it lives, where the
// library allows it (ALC_EXT_thread_local_context), so a process-wide context switch (an
// interruption) does not cut off the worker's work. Without the extension the worker uses the
// process's current context.
namespace audio {

class CDThreadContext {
public:
    explicit CDThreadContext(void* context);
    ~CDThreadContext();
    CDThreadContext(const CDThreadContext&) = delete;
    CDThreadContext& operator=(const CDThreadContext&) = delete;

    // False when the library refused the context.
    bool ok() const { return ok_; }

private:
    void* setter_ = nullptr;
    bool ok_ = true;
};

}  // namespace audio
