/*
 * Keeps one unowned current context in a file-scope pointer and answers the board's questions
 * through it. When none is set, the answers are no level, colour 1 and no digits.
 */
#include "PlayContext.h"

#include "GameMode.h"
#include "LevelDefinition.h"

namespace {
PlayContext* currentContext = nullptr;
}

PlayContext* PlayContext::current() { return currentContext; }

void PlayContext::setCurrent(PlayContext* context) { currentContext = context; }

LevelDefinition* PlayContext::levelInPlay() { return currentContext ? currentContext->getLevelDefinition() : nullptr; }

bool PlayContext::recolorsOnTouch() {
    LevelDefinition* level = levelInPlay();
    // Colour modes and pattern mode light a cell in the picked colour.
    return level && (level->isColorMode() || level->getLevelType() == kGameModePattern);
}

int PlayContext::selectedColor() { return currentContext ? currentContext->getSelectedColor() : 1; }

bool PlayContext::colorBlindActive() { return currentContext && currentContext->getColorBlindActive(); }
