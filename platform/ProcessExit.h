#pragma once
// The last step of a game's way out, once it has saved, synced and closed everything it owns.
namespace platform {

// Ends the process with `status` without running static destructors or the libraries' own
// teardown (the GL driver's code generator, OpenSSL, the audio and windowing libraries), which
// only cost time by then; standard output and error are flushed first. A sanitizer build returns
// `status` instead, so that everything is torn down and the leak check at exit still runs.
int endProcess(int status);

}  // namespace platform
