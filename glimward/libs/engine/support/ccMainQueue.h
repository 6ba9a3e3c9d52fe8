#pragma once
// Work that other threads hand to the main thread; the director runs it at the start of every
// frame, before the scheduler.
#include "platform/TaskQueue.h"

namespace glimward {

platform::TaskQueue& ccMainQueue();

// True on the thread that started the program (the one that runs frames).
bool ccIsMainThread();

}  // namespace glimward
