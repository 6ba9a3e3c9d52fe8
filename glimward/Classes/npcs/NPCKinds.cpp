/*
 * Registers the static NPCWithType factory of each enemy class with the NPC manager under a kind
 * name, eighteen in all.
 */
#include "NPCKinds.h"

#include "NPCArcher.h"
#include "NPCBat.h"
#include "NPCBomber.h"
#include "NPCBouncer.h"
#include "NPCBunnyBoss.h"
#include "NPCCaster.h"
#include "NPCChampion.h"
#include "NPCCharger.h"
#include "NPCCinematic.h"
#include "NPCDigger.h"
#include "NPCFlamer.h"
#include "NPCGolem.h"
#include "NPCHopper.h"
#include "NPCJumper.h"
#include "NPCKnightChampion.h"
#include "NPCManager.h"
#include "NPCMelee.h"

namespace glimward {

// Each row pairs a kind string with a function that builds an NPC of that class for a given kind.
void registerNPCKinds(NPCManager* manager) {
    manager->setCreator("Caster", &NPCCaster::NPCWithType);
    manager->setCreator("Melee", &NPCMelee::NPCWithType);
    manager->setCreator("Hopper", &NPCHopper::NPCWithType);
    manager->setCreator("Digger", &NPCDigger::NPCWithType);
    manager->setCreator("Cinematic", &NPCCinematic::NPCWithType);
    manager->setCreator("Bat", &NPCBat::NPCWithType);
    manager->setCreator("Jumper", &NPCJumper::NPCWithType);
    manager->setCreator("Blacksmith", &NPCCBlacksmith::NPCWithType);
    manager->setCreator("Archer", &NPCArcher::NPCWithType);
    manager->setCreator("Golem", &NPCGolem::NPCWithType);
    manager->setCreator("Flamer", &NPCFlamer::NPCWithType);
    manager->setCreator("Laser", &NPCLaser::NPCWithType);
    manager->setCreator("Champion", &NPCChampion::NPCWithType);
    manager->setCreator("KnightChampion", &NPCKnightChampion::NPCWithType);
    manager->setCreator("BunnyBoss", &NPCBunnyBoss::NPCWithType);
    manager->setCreator("Charger", &NPCCharger::NPCWithType);
    manager->setCreator("Bomber", &NPCBomber::NPCWithType);
    manager->setCreator("Bouncer", &NPCBouncer::NPCWithType);
}

}  // namespace glimward
