#pragma once
// A scripted step of a character, run by its AIBrain. The code says what it does; the kinds with
// data are subclasses. A plain command made by createAICommand has code 9 (does nothing); the NPC
// factory gives plain commands codes 3 (deactivate), 4 (reset animation) and 7 (power off).
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

enum AICommandType {
    kAICommandIdle = 0,
    kAICommandGoto = 1,
    kAICommandRunAnimation = 2,
    kAICommandDeactivate = 3,
    kAICommandResetAnim = 4,
    kAICommandDialog = 5,
    kAICommandSpawnGroup = 6,
    kAICommandPowerOffBrain = 7,
    kAICommandPlaySound = 8,
    kAICommandNone = 9,
};

class AICommand : public NSObject {
public:
    // Autoreleased, code 9.
    static AICommand* createAICommand();
    bool initAICommand();

    int commandType() const { return commandType_; }
    void setCommandType(int type) { commandType_ = type; }

protected:
    int commandType_ = kAICommandNone;
};

class AICommandIdle : public AICommand {
public:
    // Autoreleased; -1 idles for ever.
    static AICommandIdle* createIdleCommand(float seconds);
    float duration() const { return duration_; }

private:
    float duration_ = 0;
};

class AICommandGoto : public AICommand {
public:
    // Autoreleased.
    static AICommandGoto* createGotoCommand(CGPoint target);
    CGPoint target() const { return target_; }

private:
    CGPoint target_;
};

class AICommandRunAnimation : public AICommand {
public:
    // Autoreleased.
    static AICommandRunAnimation* createRunAnimationCommand(const std::string& name);
    const std::string& animationName() const { return animationName_; }

private:
    std::string animationName_;
};

class AICommandDialog : public AICommand {
public:
    // Autoreleased; shows the first member of the text group for the duration.
    static AICommandDialog* createDialogCommand(const std::string& textGroupID, float seconds);
    const std::string& textGroupID() const { return textGroupID_; }
    float duration() const { return duration_; }

private:
    std::string textGroupID_;
    float duration_ = 0;
};

class AICommandSpawnGroup : public AICommand {
public:
    // Autoreleased.
    static AICommandSpawnGroup* createSpawnGroupCommand(const std::string& groupID);
    const std::string& groupID() const { return groupID_; }

private:
    std::string groupID_;
};

class AICommandPlaySound : public AICommand {
public:
    // Autoreleased; the volume is the effect's gain.
    static AICommandPlaySound* createPlaySoundCommand(const std::string& soundName, float volume);
    const std::string& soundName() const { return soundName_; }
    float soundVolume() const { return soundVolume_; }

private:
    std::string soundName_;
    float soundVolume_ = 0;
};

}  // namespace glimward
