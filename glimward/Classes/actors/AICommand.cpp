#include "AICommand.h"

namespace glimward {

AICommandIdle* AICommandIdle::createIdleCommand(float seconds) {
    AICommandIdle* command = new AICommandIdle();
    command->duration_ = seconds;
    command->autorelease();
    return command;
}

AICommandGoto* AICommandGoto::createGotoCommand(CGPoint target) {
    AICommandGoto* command = new AICommandGoto();
    command->target_ = target;
    command->autorelease();
    return command;
}

}  // namespace glimward
