// Automation scripts: the parser's verdict on malformed lines, and the game
// binary driving the ui_test scene (exit 0 when every expectation holds, 1 at
// the first that fails with its line, 2 for a malformed script).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/UiScript.h"

namespace moto::test {
namespace {

TEST(ScriptParse, CommandsCommentsAndQuotes) {
  const ParsedScript s = ParseUiScript(
      "# a comment\n"
      "\n"
      "wait 3   # trailing comment\n"
      "press \"Canvas/a b\"\n"
      "expect-text statusText pressed 1\n"
      "expect-text title \"\"\n"
      "key space 0.5\n"
      "wait-scene menu1\n");
  ASSERT_EQ(s.errorLine, 0) << s.error;
  ASSERT_EQ(s.commands.size(), 6u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[1].args, std::vector<std::string>{"Canvas/a b"});
  EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"statusText", "pressed 1"}));
  EXPECT_EQ(s.commands[3].args, (std::vector<std::string>{"title", ""}));
  EXPECT_EQ(s.commands[5].args, std::vector<std::string>{"menu1"});
}

TEST(ScriptParse, MalformedLinesAreNamed) {
  struct Row {
    const char* line;
    const char* says;
  } rows[] = {
      {"jump high", "unknown command"},
      {"wait", "too few"},
      {"wait 0", "whole number"},
      {"wait two", "whole number"},
      {"wait-seconds -1", "seconds"},
      {"keydown throttle", "key name"},
      {"axis Vertical full", "a number"},
      {"hold Vertical fast 1", "a number"},
      {"expect-active panel maybe", "true or false"},
      {"key warp", "key name"},
      {"press \"unclosed", "quote"},
      {"quit now", "more words"},
      {"touchdown Up 10", "finger 0-9"},
      {"touchup", "too few"},
      {"touchmove 1 0.5", "too few"},
      {"tilt 1.5", "from -1 to 1"},
      {"tilt left", "from -1 to 1"},
      {"steer-arrows Left Right", "too few"},
      {"steer-stick left", "finger 0-9"},
      {"steer-tilt 2", "from -1 to 1"},
      {"steer-stop now", "more words"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const ParsedScript s = ParseUiScript(std::string("wait 1\n# fine so far\n") + r.line + "\nquit\n");
    EXPECT_EQ(s.errorLine, 3);
    EXPECT_NE(s.error.find(r.says), std::string::npos) << s.error;
    EXPECT_TRUE(s.commands.empty());
  }
}

// The build folder: given by the build, or beside this test program.
std::string BinaryDir() {
#ifdef MOTO_BINARY_DIR
  return MOTO_BINARY_DIR;
#else
  if (const char* dir = std::getenv("MOTO_BINARY_DIR")) return dir;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

// Runs the game headless on the ui_test scene with a script.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    dir = std::filesystem::temp_directory_path() /
          ("moto_ui_script_" + std::to_string(::getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  ~ScriptRun() override { std::filesystem::remove_all(dir); }

  int Run(const std::string& script) {
    const std::string file = (dir / "test.script").string();
    std::ofstream(file) << script;
    const std::string cmd = BinaryDir() + "/motocross --headless --scene ui_test --data-dir " +
                            (dir / "data").string() + " --script " + file + extraArgs + " >" +
                            (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    std::stringstream err, out;
    err << std::ifstream(dir / "err").rdbuf();
    out << std::ifstream(dir / "out").rdbuf();
    stderrText = err.str();
    stdoutText = out.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path dir;
  std::string extraArgs;
  std::string stderrText, stdoutText;
};

TEST_F(ScriptRun, PressChangesALabel) {
  EXPECT_EQ(Run("wait 2\n"
                "expect-text statusText not pressed\n"
                "press pressTest\n"
                "expect-text statusText pressed 1\n"
                "press pressTest\n"
                "expect-text statusText pressed 2\n"
                "type passwordField hunter22\n"
                "expect-text fieldText password of 8 letters\n"
                "slide testSlider 0.25\n"
                "expect-text sliderText 0.25\n"
                "expect-active panel false\n"
                "press togglePanel\n"
                "wait-active panel 1\n"
                "press closePanel\n"
                "expect-active panel false\n"
                "hold Vertical 1 0.2\n"
                "dump\n"
                "quit\n"),
            0)
      << stderrText;
  // The dump shows the password field's mask, never the password.
  EXPECT_NE(stdoutText.find("\"field\":\"********\""), std::string::npos);
  EXPECT_EQ(stdoutText.find("hunter22"), std::string::npos);
  EXPECT_NE(stdoutText.find("\"path\":\"Canvas/statusText\""), std::string::npos);
}

TEST_F(ScriptRun, FailedExpectationNamesItsLine) {
  EXPECT_EQ(Run("wait 1\npress pressTest\nexpect-text statusText pressed 7\nquit\n"), 1);
  EXPECT_NE(stderrText.find("test.script:3: expected text 'pressed 7' at statusText got 'pressed 1'"),
            std::string::npos)
      << stderrText;
}

TEST_F(ScriptRun, CoveredOrHiddenButtonsCannotBePressed) {
  EXPECT_EQ(Run("press coveredPress\n"), 1);
  EXPECT_NE(stderrText.find("test.script:1: expected coveredPress pressable got covered by Canvas/cover"),
            std::string::npos)
      << stderrText;
  EXPECT_EQ(Run("wait 1\n\npress panel/closePanel\n"), 1);
  EXPECT_NE(stderrText.find("test.script:3: expected panel/closePanel pressable got inactive"),
            std::string::npos)
      << stderrText;
}

// Fingers as a phone player's: a tap presses a button, two fingers hold
// throttle and steering together, a finger slides the joystick, the script's
// end lifts a finger left down, and a tilt is what the accelerometer reads.
TEST_F(ScriptRun, TouchesPressHoldAndSlideLikeFingers) {
  EXPECT_EQ(Run("wait 2\n"
                "tap pressTest\n"
                "expect-text statusText pressed 1\n"
                "tap-at 0.72 0.14\n"  // inside the button: (1382, 151) of 1920 x 1080
                "expect-text statusText pressed 2\n"
                "touchdown GazFren/Up\n"
                "touchdown SolSag/Left 3\n"
                "wait 2\n"
                "expect-text axesText V 1.00  H -1.00  Fire1 0  Jump 0\n"
                "touchup 3\n"
                "wait 2\n"
                "expect-text axesText V 1.00  H 0.00  Fire1 0  Jump 0\n"
                "touchup 0\n"
                "touchdown Joys 1\n"
                "touchmove 1 0.6 -0.8\n"
                "wait 2\n"
                "expect-text axesText V -0.80  H 0.60  Fire1 0  Jump 0\n"
                "touchmove 1 0 0\n"
                "wait 2\n"
                "expect-text axesText V 0.00  H 0.00  Fire1 0  Jump 0\n"
                "touchdown restartButton 2\n"
                "wait 2\n"
                "expect-text axesText V 0.00  H 0.00  Fire1 1  Jump 0\n"),
            0)
      << stderrText;
}

// A ride by touch follows the course (the ui_test slider stands for it: 0
// full left, 1 full right): an arrow's finger goes down for a clear bend,
// moves to the other arrow through a frame with neither, stays down through
// the easing of a bend and lifts once it is nearly straight; the stick's
// finger is pushed aside as far as the bend asks, keeping its throttle; a
// steer-stop lets go of both.
TEST_F(ScriptRun, SteeringTouchesFollowTheCourse) {
  EXPECT_EQ(Run("wait 2\n"
                "slide testSlider 0.1\n"
                "steer-arrows SolSag/Left SolSag/Right 3\n"
                "wait 2\n"
                "expect-text axesText V 0.00  H -1.00  Fire1 0  Jump 0\n"
                "slide testSlider 0.95\n"
                "wait 3\n"
                "expect-text axesText V 0.00  H 1.00  Fire1 0  Jump 0\n"
                "slide testSlider 0.6\n"  // a bend easing: still held
                "wait 2\n"
                "expect-text axesText V 0.00  H 1.00  Fire1 0  Jump 0\n"
                "slide testSlider 0.55\n"  // nearly straight: lifted
                "wait 2\n"
                "expect-text axesText V 0.00  H 0.00  Fire1 0  Jump 0\n"
                "slide testSlider 0.4\n"  // too slight a bend to touch for
                "wait 2\n"
                "expect-text axesText V 0.00  H 0.00  Fire1 0  Jump 0\n"
                "slide testSlider 0\n"
                "wait 2\n"
                "steer-stop\n"
                "wait 2\n"
                "expect-text axesText V 0.00  H 0.00  Fire1 0  Jump 0\n"
                "touchdown Joys 1\n"
                "wait 1\n"
                "touchmove 1 0 1\n"
                "slide testSlider 0.75\n"
                "steer-stick 1\n"
                "wait 2\n"
                "expect-text axesText V 0.89  H 0.45  Fire1 0  Jump 0\n"
                "steer-stop\n"
                "wait 2\n"
                "expect-text axesText V 1.00  H 0.00  Fire1 0  Jump 0\n"),
            0)
      << stderrText;
}

TEST_F(ScriptRun, TouchesOnNothingOrFingersNotDownFail) {
  const struct {
    const char* script;
    const char* says;
  } rows[] = {
      // covered, as a press would be
      {"tap coveredPress\n", "test.script:1: expected coveredPress pressable got covered by Canvas/cover"},
      // a hidden panel's button
      {"wait 1\ntouchdown panel/closePanel 2\n",
       "test.script:2: expected panel/closePanel pressable got inactive"},
      // lifting a finger that never went down
      {"touchup 4\n", "test.script:1: expected finger 4 down got no such finger down"},
      // the same finger twice
      {"touchdown GazFren/Up 1\ntouchdown SolSag/Left 1\n",
       "test.script:2: expected finger 1 free got it is down already"},
      // a point beyond the screen
      {"tap-at 0.5 1\n",
       "test.script:1: expected a point on the screen, 0 to 1 across and down got (0.5, 1)"},
      // a slide off the screen's edge
      {"touchdown SolSag/Left\ntouchmove 0 -20 0\n",
       "test.script:2: expected finger 0 to stay on screen got ("},
      // steering with a finger already holding something else
      {"touchdown GazFren/Up 3\nsteer-arrows SolSag/Left SolSag/Right 3\n",
       "test.script:2: expected finger 3 free got it is down already"},
      // the stick steered with no finger on it
      {"steer-stick 2\n", "test.script:1: expected finger 2 down on the stick got no such finger down"},
      // an arrow that is not there
      {"wait 2\nslide testSlider 0\nsteer-arrows SolSag/Nowhere SolSag/Right 1\nwait 2\n",
       "test.script:3: expected SolSag/Nowhere to exist got no such object"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.script);
    EXPECT_EQ(Run(r.script), 1);
    EXPECT_NE(stderrText.find(r.says), std::string::npos) << stderrText;
  }
}

TEST_F(ScriptRun, WaitThatTimesOutFails) {
  EXPECT_EQ(Run("wait-scene menu1 0.5\n"), 1);
  EXPECT_NE(stderrText.find("test.script:1: expected scene menu1 within 0.5 s got scene ui_test"),
            std::string::npos)
      << stderrText;
}

TEST_F(ScriptRun, ScriptCutShortByAFrameLimitFails) {
  extraArgs = " --frames 5";
  EXPECT_EQ(Run("wait 10\nexpect-scene ui_test\n"), 1);
  EXPECT_NE(stderrText.find("expected the script to finish"), std::string::npos) << stderrText;
  EXPECT_EQ(Run("wait 3\nexpect-scene ui_test\n"), 0) << stderrText;
}

TEST_F(ScriptRun, MalformedScriptExitsTwoWithItsLine) {
  EXPECT_EQ(Run("wait 1\nwait 1\npress\n"), 2);
  EXPECT_NE(stderrText.find("test.script:3: press: too few arguments"), std::string::npos) << stderrText;
}

}  // namespace
}  // namespace moto::test

#include "platform/core/Engine.h"
#include "platform/ui/ScriptSteering.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiScriptRunner.h"

namespace moto::test {
namespace {

// Holds, virtual buttons and keys reach Input for as long as the script says,
// counted in 60 Hz frames.
TEST(ScriptInProcess, HoldButtonAndKeyFeedInput) {
  Engine engine;
  UISystem::Install(engine);
  ParsedScript script = ParseUiScript("hold Horizontal -0.5 0.25\nbutton Fire1\nkey space 0.1\n");
  ASSERT_EQ(script.errorLine, 0);
  UiScriptRunner& runner =
      engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), "s");
  int steering = 0, fire = 0, fireDown = 0, space = 0;
  for (int i = 0; i < 60 && !engine.app().quitRequested(); ++i) {
    engine.Frame(1.0f / 60.0f);
    steering += engine.input().GetAxis("Horizontal") == -0.5f;
    fire += engine.input().GetButton("Fire1");
    fireDown += engine.input().GetButtonDown("Fire1");
    space += engine.input().GetKey(KeyCode::Space);
  }
  EXPECT_EQ(steering, 15);  // a quarter second
  EXPECT_EQ(fire, 1);       // one frame
  EXPECT_EQ(fireDown, 1);
  EXPECT_EQ(space, 6);  // a tenth of a second
  EXPECT_EQ(runner.status(), ScriptStatus::Passed);
  EXPECT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
}

// keydown/axis hold without waiting, so throttle and steering overlap; a
// key still held when the script ends is let go.
TEST(ScriptInProcess, HeldKeysAndAxesOverlapUntilReleased) {
  Engine engine;
  UISystem::Install(engine);
  ParsedScript script = ParseUiScript(
      "keydown up\nwait 10\naxis Horizontal -1\nkeydown a\nwait 5\nrelease Horizontal\n"
      "keyup a\nwait 5\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  UiScriptRunner& runner =
      engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), "s");
  int up = 0, both = 0, steerOnly = 0, a = 0;
  for (int i = 0; i < 40 && !engine.app().quitRequested(); ++i) {
    engine.Frame(1.0f / 60.0f);
    const bool throttle = engine.input().GetKey(KeyCode::UpArrow);
    const bool steering = engine.input().GetAxis("Horizontal") == -1.0f;
    up += throttle;
    both += throttle && steering;
    steerOnly += steering && !throttle;
    a += engine.input().GetKey(KeyCode::A);
  }
  EXPECT_EQ(runner.status(), ScriptStatus::Passed);
  EXPECT_EQ(both, 5);  // steering held inside the throttle's hold
  EXPECT_EQ(steerOnly, 0);
  EXPECT_EQ(a, 5);
  EXPECT_GE(up, 20);
  EXPECT_FALSE(engine.input().GetKey(KeyCode::UpArrow));  // let go at the end
  EXPECT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
}

// The accelerometer reads the script's tilt until the next one; the
// reading stays one g.
TEST(ScriptInProcess, TiltSetsTheAccelerometer) {
  Engine engine;
  UISystem::Install(engine);
  ParsedScript script = ParseUiScript("tilt 0.18\nwait 3\ntilt -0.6\nwait 1\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), "s");
  std::vector<float> x;
  for (int i = 0; i < 6 && !engine.app().quitRequested(); ++i) {
    engine.Frame(1.0f / 60.0f);
    x.push_back(engine.input().acceleration().x);
    EXPECT_NEAR(glm::length(engine.input().acceleration()), 1.0f, 1e-5f);
  }
  EXPECT_EQ(x, (std::vector<float>{0.18f, 0.18f, 0.18f, -0.6f, -0.6f}));
}

// A course whose bend the test sets; nothing to follow until it does.
class SetCourse : public ScriptSteering {
 public:
  std::optional<float> turn;
  std::optional<float> SteerAhead() const override { return turn; }
};

// Tilt steering leans the device as far as the bend asks, up to the full
// tilt given, level while there is nothing to follow, after steer-stop and
// at the script's end; steering with no course in the scene fails.
TEST(ScriptInProcess, TiltSteeringFollowsTheCourse) {
  Engine engine;
  UISystem::Install(engine);
  SetCourse& course = engine.CreateObject("course").AddComponent<SetCourse>();
  ParsedScript script = ParseUiScript("steer-tilt 0.2\nwait 4\nsteer-stop\nwait 1\nsteer-tilt 0.2\nwait 2\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  UiScriptRunner& runner =
      engine.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, engine, std::move(script), "s");
  const std::optional<float> turns[] = {std::nullopt, -0.5f, 1.0f, 3.0f, 0.5f, 0.5f, 0.5f, 0.5f};
  std::vector<float> x;
  for (const std::optional<float>& turn : turns) {
    course.turn = turn;
    engine.Frame(1.0f / 60.0f);
    x.push_back(engine.input().acceleration().x);
    EXPECT_NEAR(glm::length(engine.input().acceleration()), 1.0f, 1e-5f);
  }
  // A bend beyond full lock tilts no further than full; the steer-stop's
  // frame and the end are level.
  EXPECT_EQ(x, (std::vector<float>{0.0f, -0.1f, 0.2f, 0.2f, 0.0f, 0.1f, 0.1f, 0.0f}));
  EXPECT_EQ(runner.status(), ScriptStatus::Passed);
  EXPECT_EQ(engine.input().acceleration().x, 0.0f);

  Engine bare;
  UISystem::Install(bare);
  UiScriptRunner& lost = bare.AddSystem<UiScriptRunner>(UiScriptRunner::kOrder, bare,
                                                        ParseUiScript("wait 1\nsteer-tilt 0.2\n"), "s");
  for (int i = 0; i < 4 && !bare.app().quitRequested(); ++i) bare.Frame(1.0f / 60.0f);
  EXPECT_EQ(lost.status(), ScriptStatus::Failed);
  EXPECT_NE(lost.failure().find("s:2: expected a course to steer along got none in scene"), std::string::npos)
      << lost.failure();
}

}  // namespace
}  // namespace moto::test
