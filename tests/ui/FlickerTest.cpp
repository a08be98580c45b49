// The life icons' flicker: the six waves at chosen points of a cycle, the
// game-time phase, and which colour channels each setting touches.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/flicker.h"
#include "platform/core/Engine.h"

namespace moto::test {
namespace {

TEST(Flicker, WaveTable) {
  struct Row {
    enWaveFunctions wave;
    float f, random, want;
  } rows[] = {
      {enWaveFunctions::sinus, 0.0f, 0, 0.0f},
      {enWaveFunctions::sinus, 0.25f, 0, 1.0f},
      {enWaveFunctions::sinus, 0.75f, 0, -1.0f},
      {enWaveFunctions::triangle, 0.0f, 0, -1.0f},
      {enWaveFunctions::triangle, 0.25f, 0, 0.0f},
      {enWaveFunctions::triangle, 0.5f, 0, 1.0f},  // the falling half starts at 3 - 2
      {enWaveFunctions::triangle, 0.75f, 0, 0.0f},
      {enWaveFunctions::square, 0.49f, 0, 1.0f},
      {enWaveFunctions::square, 0.5f, 0, -1.0f},
      {enWaveFunctions::sawtooth, 0.3f, 0, 0.3f},
      {enWaveFunctions::inverted_saw, 0.3f, 0, 0.7f},
      {enWaveFunctions::noise, 0.9f, 0.25f, 0.5f},
      {enWaveFunctions::noise, 0.1f, 1.0f, -1.0f},
      {static_cast<enWaveFunctions>(9), 0.3f, 0, 1.0f},  // unknown: steady
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.wave));
    SCOPED_TRACE(r.f);
    EXPECT_NEAR(flicker::WaveValue(r.wave, r.f, r.random), r.want, 1e-5f);
  }
}

class FlickerOnImage : public ::testing::Test {
 protected:
  FlickerOnImage() {
    GameObject& go = engine.CreateObject("life1");
    image = &go.AddComponent<Image>();
    image->color = Color{0.8f, 0.6f, 0.4f, 1.0f};
    f = &go.AddComponent<flicker>();
  }
  // Frames of a quarter second: game time 0.25, 0.5, ...
  void Frame() { engine.Frame(0.25f); }
  Engine engine;
  Image* image = nullptr;
  flicker* f = nullptr;
};

// A square wave on every channel swaps between the colour and its negative
// each half period, alpha included.
TEST_F(FlickerOnImage, SquareOnAllAlternatesWithTheNegative) {
  f->waveFunction = enWaveFunctions::square;
  f->frequency = 1.0f;
  Frame();  // t = 0.25: first half
  EXPECT_EQ(f->originalColor, (Color{0.8f, 0.6f, 0.4f, 1.0f}));
  EXPECT_EQ(image->color, (Color{0.8f, 0.6f, 0.4f, 1.0f}));
  Frame();  // t = 0.5: second half
  EXPECT_EQ(image->color, (Color{-0.8f, -0.6f, -0.4f, -1.0f}));
  Frame();
  Frame();  // t = 1.0: first half again
  EXPECT_EQ(image->color, (Color{0.8f, 0.6f, 0.4f, 1.0f}));
}

TEST_F(FlickerOnImage, OneChannelLeavesTheOthersAsTheyAre) {
  f->colorChannel = enColorchannels::blue;  // 2 is blue, 3 green
  f->waveFunction = enWaveFunctions::sawtooth;
  f->frequency = 1.0f;
  f->phase = 0.5f;  // t = time + 0.5
  Frame();
  image->color.g = 0.1f;  // someone else's change survives
  Frame();                // t = 1.0 -> f = 0
  EXPECT_FLOAT_EQ(image->color.b, 0.0f);
  EXPECT_FLOAT_EQ(image->color.g, 0.1f);
  EXPECT_FLOAT_EQ(image->color.r, 0.8f);
  Frame();  // f = 0.25, with amplitude and offset
  f->amplitude = 2.0f;
  f->offset = 0.5f;
  Frame();  // f = 0.5: w = 0.5 * 2 + 0.5
  EXPECT_FLOAT_EQ(image->color.b, 0.4f * 1.5f);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(FlickerOnImage, PausedGameHoldsTheColour) {
  f->waveFunction = enWaveFunctions::sinus;
  Frame();
  const Color held = image->color;
  engine.time().timeScale = 0.0f;
  Frame();
  Frame();
  EXPECT_EQ(image->color, held);
}

}  // namespace
}  // namespace moto::test
