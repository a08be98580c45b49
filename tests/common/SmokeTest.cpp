/*
 * Checks that interpolation never runs past its end value.
 */
#include <gtest/gtest.h>

#include "common/Interp.h"

// Unclamped, a factor of 2 would give 20.
TEST(CommonSmoke, LerpClampsItsFactor) { EXPECT_FLOAT_EQ(moto::Lerp(0.0f, 10.0f, 2.0f), 10.0f); }
