#pragma once
// The engine's log: one line per call, prefixed "Engine: ", through the shared platform log.

namespace engine {

// Longer messages are cut to this many characters.
constexpr int kCCMaxLogLength = 16 * 1024;

void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
