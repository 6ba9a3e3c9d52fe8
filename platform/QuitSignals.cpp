/*
 * Installs one handler for SIGINT and SIGTERM with SA_RESTART. A signal that is already ignored,
 * as SIGINT is in a background shell job, is left as it is.
 */
#include "QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

void installQuitSignalHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace platform
