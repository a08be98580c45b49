// The race screen's UI, built into a race scene's canvas: the speed and
// clock panel, the standings lines, the on-screen controls, the lives and
// the race-lost panel, the pause panel and the result card. RaceScene.cpp
// wires the pieces to the race's components.
#pragma once

#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class Behaviour;
class RunTap;
class Slider;
class Engine;
class Transform;

struct RaceScreen {
  GameObject* canvas = nullptr;
  Text* speed = nullptr;
  Text *minutes = nullptr, *seconds = nullptr, *hundredths = nullptr;
  Text* place = nullptr;  // "2/4" beside the clock
  GameObject* placeBadge = nullptr;
  GameObject* speedAndTime = nullptr;
  GameObject* resultShade = nullptr;  // dims the track behind the result card
  GameObject* result = nullptr;       // the result card ("finishPanel")
  Text *resultTime = nullptr, *resultCoins = nullptr, *resultBest = nullptr, *resultPlace = nullptr;
  GameObject* resultPlaceBadge = nullptr;
  GameObject *rewardedButton = nullptr, *rewardedText = nullptr;
  std::array<GameObject*, 5> stars{}, emptyStars{};
  GameObject* pause = nullptr;
  GameObject *steering = nullptr, *pedals = nullptr, *joystick = nullptr;
  GameObject* loading = nullptr;
  Text* loadingDots = nullptr;
  std::array<Text*, 4> standings{};
  Text* camText = nullptr;
  // Everything of the race screen that the result card hides.
  std::vector<GameObject*> raceControls;
  // The controls that ride the bike, hidden while a run is watched.
  std::vector<GameObject*> rideControls;
  GameObject* watchBar = nullptr;  // "REPLAY", pause and the playback speeds
  Text *watchPauseText = nullptr, *watchSpeedText = nullptr;
  Slider* watchSeek = nullptr;        // the run's length: seeks when set
  GameObject* watchButton = nullptr;  // the result card's WATCH
};

// The result card's size in canvas units: it fits the canvas at every
// aspect from 4:3 to 20:9 with the canvas's width-height match of 0.5.
inline constexpr float kResultCardWidth = 1500.0f;
inline constexpr float kResultCardHeight = 880.0f;

void AddSpeedAndTime(Engine& e, Transform& canvas, RaceScreen& s);
void AddControls(Engine& e, Transform& canvas, RaceScreen& s);
// `screen` is the race screen manager, `pause` the scene's pause menu.
void AddResultPanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& screen, Behaviour& pause,
                    bool freeRide);
GameObject& AddFailPanel(Engine& e, Transform& canvas, Behaviour& pause);
// `watch` is the scene's WatchMode: the bar shows only while a run is watched.
void AddWatchBar(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& watch);
void AddWatchButton(Engine& e, RaceScreen& s, Behaviour& watch);
// The result card's gap to the best and speed plot, filled when `run` ends.
void AddRunPlot(Engine& e, Transform& canvas, RaceScreen& s, RunTap& run);
void AddPausePanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& pause);
// A plain label of the race screen (the countdown, the loading text).
Text& RaceLabel(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
                const Vec2& size, const std::string& text, int fontSize);
// A full-screen panel of the race screen (the loading cover).
GameObject& RaceCover(Engine& e, const char* name, Transform& parent, const Color& color);

}  // namespace moto
