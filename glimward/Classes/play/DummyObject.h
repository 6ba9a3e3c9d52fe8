#pragma once
// The collision probe: a level object that is nothing but a rectangle. Moved to a rectangle in
// question, the level's blocks react to it as they would to an actor, and it only records where
// ground was found: the highest block top and the highest curve height under its upper edge.
#include "BaseGameEntity.h"

namespace glimward {

class Block;

class DummyObject : public BaseGameEntity {
public:
    // Autoreleased; myType 8 (hit rectangle), type 0, not passable, positioned at the centre.
    static DummyObject* dummyWithRect(CGRect rect);
    bool initWithRect(CGRect rect);

    // The rectangle and the position (its centre).
    void updateRect(CGRect rect);
    CGRect rect() override { return rect_; }
    bool hasPlainRect() const override { return false; }
    void setRect(CGRect rect) { rect_ = rect; }

    // Ground at height y: raises lastYCollision when y lies under the upper edge; true when y lies
    // strictly between the lower edge - 10 and the upper edge, else (without noFall) y above the
    // lower edge. collided takes the answer.
    bool collideWithGround(float frameFactor, float y, bool noFall, BaseGameEntity* ground) override;
    // A block met: raises lastBlockYCollision to its top (a one-way block only when that top lies
    // under the probe's upper edge); always answers 1.
    int collisionReact(float frameFactor, Block* block);

    bool collided() const { return collided_; }
    void setCollided(bool collided) { collided_ = collided; }
    float lastYCollision() const { return lastYCollision_; }
    void setLastYCollision(float y) { lastYCollision_ = y; }
    float lastBlockYCollision() const { return lastBlockYCollision_; }
    void setLastBlockYCollision(float y) { lastBlockYCollision_ = y; }
    bool passable() const { return passable_; }
    void setPassable(bool passable) { passable_ = passable; }
    int type() const { return type_; }
    int mType() const { return mType_; }
    void setMType(int type) { mType_ = type; }

private:
    bool collided_ = false;
    bool passable_ = false;
    int type_ = 0;
    float lastYCollision_ = 0;
    float lastBlockYCollision_ = 0;
    CGRect rect_;
    int mType_ = 0;
};

}  // namespace glimward
