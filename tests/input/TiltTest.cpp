// Tilt steering without a phone: keys and the right stick tilt an imaginary
// device, read back as the accelerometer would; a real sensor's reading is
// turned into the screen's axes and then takes over.
#include <cmath>

#include "InputFixture.h"
#include "platform/input/SensorAxes.h"

namespace moto::test {
namespace {

// Tilts an emulated device with keys and a stick, then feeds in sensor readings, and compares the
// resulting acceleration vectors. Expected values are in units of gravity along the screen's axes,
// with (0, 0, -1) for a device lying flat face up. Tilts carry over between frames of one test.
// The last test calls the axis conversion directly and needs no engine.
constexpr float kDeg = 3.14159265f / 180.0f;

// Gravity as seen by a device rolled about its long axis, positive with the right edge down.
// Rolled(30) gives (0.5, 0, -0.866), always of length 1.
Vec3 Rolled(float degrees) { return {std::sin(degrees * kDeg), 0.0f, -std::cos(degrees * kDeg)}; }

// Takes the raw reading in m/s² along the device's own axes, before any turning or scaling.
SDL_Event SensorReading(float x, float y, float z) {
  SDL_Event e = Blank(SDL_SENSORUPDATE);
  e.sensor.data[0] = x;
  e.sensor.data[1] = y;
  e.sensor.data[2] = z;
  return e;
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

struct TiltFrame {
  const char* what;
  std::vector<SDL_Event> events;
  Vec3 acceleration;
};

// 120°/s for 0.1 s frames: 12° a frame, up to the 30° limit.
TEST_F(InputFixture, KeysAndTheRightStickTiltTheEmulatedDevice) {
  // Each row continues from the angle before it: 24 + 12 would be 36 but stops at 30, then release
  // gives 18, 6 and finally 0, not -6. The stick sets the angle directly without the 12° step, and
  // 3000 of 32767 is about 0.09, inside the dead zone.
  const std::vector<TiltFrame> frames = {
      {"at rest: flat, face up", {}, {0.0f, 0.0f, -1.0f}},
      {"keypad 6 rolls right", {Key(SDL_SCANCODE_KP_6, true)}, Rolled(12.0f)},
      {"held", {}, Rolled(24.0f)},
      {"held: stops at 30°", {}, Rolled(30.0f)},
      {"released: levels at the same rate", {Key(SDL_SCANCODE_KP_6, false)}, Rolled(18.0f)},
      {"levelling", {}, Rolled(6.0f)},
      {"level", {}, Rolled(0.0f)},
      {"Shift+left rolls left",
       {Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_LEFT, true)},
       Rolled(-12.0f)},
      {"let go", {Key(SDL_SCANCODE_LSHIFT, false), Key(SDL_SCANCODE_LEFT, false)}, Rolled(0.0f)},
      {"right stick full right: at once", {PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, Rolled(30.0f)},
      {"right stick inside its dead zone", {PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 3000)}, Rolled(0.0f)},
  };
  for (const TiltFrame& f : frames) {
    Frame(f.events);
    ExpectNear(input.acceleration(), f.acceleration, f.what);
  }
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the right stick never steers";
}

TEST_F(InputFixture, ARealAccelerometerTakesOverFromTheKeys) {
  Frame({Key(SDL_SCANCODE_KP_6, true)});
  EXPECT_FALSE(system.accelerometerActive());
  // A resting sensor reports the push against gravity, so lying flat gives +g on z. The expected
  // result is the same direction negated and divided by g.
  Frame({SensorReading(0.0f, 0.0f, SDL_STANDARD_GRAVITY)});
  EXPECT_TRUE(system.accelerometerActive());
  ExpectNear(input.acceleration(), {0.0f, 0.0f, -1.0f}, "lying flat");
  // No new reading arrives, and the keypad key has been down since the first frame. The last
  // sensor value must stand instead of a tilt of up to 24°.
  Frame();
  ExpectNear(input.acceleration(), {0.0f, 0.0f, -1.0f}, "the held key no longer tilts");
}

TEST_F(InputFixture, ALevelEmulatorLeavesAScriptsReadingAlone) {
  Frame();
  // Written between frames with no tilt key or stick in use. If the level emulator wrote its flat
  // pose every frame, the next one would wipe this out.
  input.SetAcceleration(Rolled(10.0f));
  Frame();
  ExpectNear(input.acceleration(), Rolled(10.0f), "scripted tilt kept");
}

struct SensorCase {
  const char* what;
  // One of SDL's display orientation values, held as an int.
  int orientation;
  Vec3 reading;  // m/s², SDL's device axes
  Vec3 expected;
};

TEST(SensorAxes, ReadingsTurnedIntoTheScreensAxes) {
  const float g = SDL_STANDARD_GRAVITY;
  // Each reading is negated, divided by g and turned by the orientation. In portrait, -g on x
  // becomes 1 on x; in landscape the screen's x comes from the device's y, with the opposite sign
  // when flipped. The NAN case must not leak into the result, since it would spread through later
  // arithmetic.
  const SensorCase cases[] = {
      {"portrait, flat face up", SDL_ORIENTATION_PORTRAIT, {0, 0, g}, {0, 0, -1}},
      {"portrait, right edge down", SDL_ORIENTATION_PORTRAIT, {-g, 0, 0}, {1, 0, 0}},
      {"unknown reads as portrait", SDL_ORIENTATION_UNKNOWN, {-g, 0, 0}, {1, 0, 0}},
      {"landscape, flat", SDL_ORIENTATION_LANDSCAPE, {0, 0, g}, {0, 0, -1}},
      // Turned a quarter counter-clockwise, the screen's right edge is the
      // device's bottom: lowering it pulls gravity toward device -y.
      {"landscape, screen's right edge down", SDL_ORIENTATION_LANDSCAPE, {0, g, 0}, {1, 0, 0}},
      {"landscape flipped, screen's right edge down",
       SDL_ORIENTATION_LANDSCAPE_FLIPPED,
       {0, -g, 0},
       {1, 0, 0}},
      {"portrait upside down, screen's right edge down",
       SDL_ORIENTATION_PORTRAIT_FLIPPED,
       {g, 0, 0},
       {1, 0, 0}},
      {"a broken reading gives the flat pose", SDL_ORIENTATION_PORTRAIT, {NAN, 0, 0}, {0, 0, -1}},
  };
  for (const SensorCase& c : cases)
    ExpectNear(AccelerationFromSensor(c.reading, c.orientation), c.expected, c.what);
}

}  // namespace
}  // namespace moto::test
