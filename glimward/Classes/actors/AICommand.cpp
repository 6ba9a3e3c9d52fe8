/*
 * Builds the AI commands. Each factory allocates its subclass and writes the command's data
 * straight into its fields. It then passes the command to finish, which sets the type code,
 * initialises the command and autoreleases it.
 */
#include "AICommand.h"

#include "base/ccCreate.h"

namespace glimward {

namespace {
// This is the shared tail of every factory. The type code is set before initialisation, and
// ccAutoreleased decides from init's result what is returned.
template <class C>
C* finish(C* command, int type) {
    command->setCommandType(type);
    return ccAutoreleased(command, command->initAICommand());
}
}  // namespace

AICommand* AICommand::createAICommand() { return finish(new AICommand(), kAICommandNone); }

// This is only the base NSObject init; a command needs no other set-up.
bool AICommand::initAICommand() { return init(); }

AICommandIdle* AICommandIdle::createIdleCommand(float seconds) {
    AICommandIdle* command = new AICommandIdle();
    // Negative values are stored as given; -1 is the idle-for-ever case the header names.
    command->duration_ = seconds;
    return finish(command, kAICommandIdle);
}

AICommandGoto* AICommandGoto::createGotoCommand(CGPoint target) {
    AICommandGoto* command = new AICommandGoto();
    command->target_ = target;
    return finish(command, kAICommandGoto);
}

AICommandRunAnimation* AICommandRunAnimation::createRunAnimationCommand(const std::string& name) {
    AICommandRunAnimation* command = new AICommandRunAnimation();
    // The name is copied, so the caller's string need not outlive the command.
    command->animationName_ = name;
    return finish(command, kAICommandRunAnimation);
}

AICommandDialog* AICommandDialog::createDialogCommand(const std::string& textGroupID, float seconds) {
    AICommandDialog* command = new AICommandDialog();
    command->textGroupID_ = textGroupID;
    // The duration is stored unchecked; runDialogCommand uses it as the delay before the fade-out.
    command->duration_ = seconds;
    return finish(command, kAICommandDialog);
}

AICommandSpawnGroup* AICommandSpawnGroup::createSpawnGroupCommand(const std::string& groupID) {
    AICommandSpawnGroup* command = new AICommandSpawnGroup();
    command->groupID_ = groupID;
    return finish(command, kAICommandSpawnGroup);
}

AICommandPlaySound* AICommandPlaySound::createPlaySoundCommand(const std::string& soundName, float volume) {
    AICommandPlaySound* command = new AICommandPlaySound();
    command->soundName_ = soundName;
    // The volume is stored without clamping and later passed to playEffect as is.
    command->soundVolume_ = volume;
    return finish(command, kAICommandPlaySound);
}

}  // namespace glimward
