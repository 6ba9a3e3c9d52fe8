#include "ActionButton.h"

#include "ccCreate.h"

namespace glimward {

ActionButton* ActionButton::createActionButtonWithType(int type) {
    ActionButton* button = new ActionButton();
    button->type_ = type;
    return ccAutoreleased(button, button->init());
}

}  // namespace glimward
