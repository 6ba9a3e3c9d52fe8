#include "NPCKinds.h"

#include "NPCBat.h"
#include "NPCBomber.h"
#include "NPCBouncer.h"
#include "NPCCaster.h"
#include "NPCCharger.h"
#include "NPCCinematic.h"
#include "NPCDigger.h"
#include "NPCHopper.h"
#include "NPCJumper.h"
#include "NPCManager.h"
#include "NPCMelee.h"

namespace glimward {

void registerNPCKinds(NPCManager* manager) {
    manager->setCreator("Caster", &NPCCaster::NPCWithType);
    manager->setCreator("Melee", &NPCMelee::NPCWithType);
    manager->setCreator("Hopper", &NPCHopper::NPCWithType);
    manager->setCreator("Digger", &NPCDigger::NPCWithType);
    manager->setCreator("Cinematic", &NPCCinematic::NPCWithType);
    manager->setCreator("Bat", &NPCBat::NPCWithType);
    manager->setCreator("Jumper", &NPCJumper::NPCWithType);
    manager->setCreator("Blacksmith", &NPCCBlacksmith::NPCWithType);
    manager->setCreator("Charger", &NPCCharger::NPCWithType);
    manager->setCreator("Bomber", &NPCBomber::NPCWithType);
    manager->setCreator("Bouncer", &NPCBouncer::NPCWithType);
}

}  // namespace glimward
