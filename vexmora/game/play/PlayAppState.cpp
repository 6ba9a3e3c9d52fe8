/*
 * File-scope statics hold the paused flag, which starts false, and an unretained scene pointer,
 * which starts null. The accessors only read and write them.
 */
#include "PlayAppState.h"

namespace {
bool gamePaused = false;
engine::CCScene* scenePointer = nullptr;
}

bool PlayAppState::getGamePaused()
{
    return gamePaused;
}

void PlayAppState::setGamePaused(bool paused)
{
    gamePaused = paused;
}

engine::CCScene* PlayAppState::getScenePointer()
{
    return scenePointer;
}

void PlayAppState::setScenePointer(engine::CCScene* scene)
{
    scenePointer = scene;
}
