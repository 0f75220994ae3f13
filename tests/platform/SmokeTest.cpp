/*
 * Runs a bare world for three frames, numbered from 0, ending on 2.
 */
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

TEST(Smoke, WorldRunsFrames) {
    plat::World world;
    plat::HeadlessBackend backend(world);
    backend.runFrames(3);
    EXPECT_EQ(world.time().frameCount(), 2);
}
