// Morvane: the side-view platformer.
#include "AppController.h"

int main(int argc, char** argv) { return glimward::AppController::applicationMain(argc, argv); }
