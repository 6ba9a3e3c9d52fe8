#pragma once
// Small helpers shared by the engine's unit tests.
#include "CCAutoreleasePool.h"
#include "CCObject.h"

#include <gtest/gtest.h>

// Counts its own destruction into a caller's counter.
class Tracked : public engine::CCObject {
public:
    explicit Tracked(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Tracked() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

private:
    int* m_destroyed;
};

// Every test starts and ends without a pool manager, so pools never leak between tests.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { engine::CCPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { engine::CCPoolManager::purgePoolManager(); }
};
