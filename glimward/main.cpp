// Morvane: the side-view platformer.
#include "AppController.h"
#include "platform/ProcessMemory.h"

int main(int argc, char** argv) {
    // The loader threads decode sheets; one heap lets the main thread reuse what they free.
    platform::useOneHeapArena();
    return glimward::AppController::applicationMain(argc, argv);
}
