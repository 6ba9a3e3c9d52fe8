// Vexmora: the memory game.
#include "AppController.h"
#include "AppDelegate.h"
#include "platform/ProcessExit.h"
#include "platform/ProcessMemory.h"

namespace {
// The application singleton, alive before main runs and until the program exits.
AppDelegate sharedApplication;
}  // namespace

int main(int argc, char** argv) {
    platform::useOneHeapArena();
    // Until the menu's first frame is drawn; the loading screen hands the memory back then.
    platform::keepFreedHeapMemory();
    return platform::endProcess(AppController::applicationMain(sharedApplication, argc, argv));
}
