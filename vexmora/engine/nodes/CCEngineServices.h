#pragma once
// The scheduler and action manager every new node takes. The director owns them once it
// exists; until then (and in tests) they are made on first use, with the action manager
// already registered on the scheduler for a per-frame update before every other target.
namespace engine {

class CCScheduler;
class CCActionManager;

class CCEngineServices {
public:
    static CCScheduler* sharedScheduler();
    static CCActionManager* sharedActionManager();
    // Replace the shared instances (retained); pass null to drop them.
    static void setSharedScheduler(CCScheduler* scheduler);
    static void setSharedActionManager(CCActionManager* manager);
    // Releases both; the next use makes fresh ones.
    static void purge();
};

}  // namespace engine
