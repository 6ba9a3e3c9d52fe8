#include "AICommand.h"

#include "ccCreate.h"

namespace glimward {

AICommandIdle* AICommandIdle::createIdleCommand(float seconds) {
    AICommandIdle* command = new AICommandIdle();
    command->duration_ = seconds;
    return ccAutoreleased(command, command->init());
}

AICommandGoto* AICommandGoto::createGotoCommand(CGPoint target) {
    AICommandGoto* command = new AICommandGoto();
    command->target_ = target;
    return ccAutoreleased(command, command->init());
}

}  // namespace glimward
