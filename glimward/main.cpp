// Morvane: the side-view platformer.
#include "AppController.h"
#include "platform/ProcessMemory.h"

int main(int argc, char** argv) {
    // The loader threads decode sheets; one heap lets the main thread reuse what they free.
    platform::useOneHeapArena();
    // Start-up's buffers reuse the pages freed before them instead of faulting in new ones; the boot
    // screen gives what is left free back once the title has replaced it.
    platform::keepFreedHeapMemory();
    return glimward::AppController::applicationMain(argc, argv);
}
