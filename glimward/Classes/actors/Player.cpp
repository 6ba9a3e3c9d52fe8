#include "Player.h"

#include "ccCreate.h"

namespace glimward {

Player* Player::node() {
    Player* player = new Player();
    return ccAutoreleased(player, player->init());
}

bool Player::init() {
    if (!Actor::init()) return false;
    setMyType(kEntityPlayer);
    setSpriteWidth(20);
    setSpriteHeight(40);
    setHealth(12);
    commands_ = new CCArray();
    commands_->init();
    return true;
}

Player::~Player() {
    if (commands_) commands_->release();
}

void Player::lockActorForDuration(float seconds) {
    Actor::lockActorForDuration(seconds);
    record("lock");
}

void Player::unlockActor() {
    Actor::unlockActor();
    record("unlock");
}

void Player::purgeBrain() {
    commands_->removeAllObjects();
    record("purgeBrain");
}

void Player::queueCommand(AICommand* command) {
    if (command) commands_->addObject(command);
}

void Player::activateObject(int callType) {
    setActivated(true);
    record("activateObject:" + std::to_string(callType));
}

void Player::resetObject() {
    record("resetObject");
    setPosition(spawnPosition());
}

}  // namespace glimward
