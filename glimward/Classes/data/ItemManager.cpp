#include "ItemManager.h"

namespace glimward {

void ItemManager::setup() {}

}  // namespace glimward
