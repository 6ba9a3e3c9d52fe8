#pragma once
// Both games end on SIGINT and SIGTERM the way a closed window ends them: the handler only sets a
// flag the frame loop reads, and the way out saves on the main thread.
namespace platform {

// Installs `handler` for SIGINT and SIGTERM (restarting interrupted calls); a signal the parent
// process set to be ignored stays ignored.
void installQuitSignalHandlers(void (*handler)(int));

}  // namespace platform
