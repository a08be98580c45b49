/*
 * Checks that an engine without objects counts one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

TEST(EngineSmoke, RunsAnEmptyFrame) {
  moto::Engine engine;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().frameCount, 1);
}
