// Names of the scene objects that more than one file agrees on: a builder
// creates the object under this name and a component, another builder or a
// script finds it by the same name. Scripts and tests use these texts too,
// so a name here never changes.
#pragma once

namespace moto::objectnames {

// --- every scene ---------------------------------------------------------
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kCanvas = "Canvas";  // the scene's UI root
inline constexpr const char* kRenderSettings = "RenderSettings";
inline constexpr const char* kSun = "Sun";  // the directional light
inline constexpr const char* kTerrain = "Terrain";

// --- kept across loads (made by the start scene) --------------------------
inline constexpr const char* kPlayerPrefsDegerleri = "playerPrefsDegerleri";  // the progress store
inline constexpr const char* kPlayfabObject = "PlayfabObject";                // the online services

// --- the race scenes -----------------------------------------------------
inline constexpr const char* kGenelOyunScript = "genelOyunScript";  // opening, countdown, race screen
inline constexpr const char* kGameScenario = "gameScenario";        // the control hub and its inputs
inline constexpr const char* kMovingCamera = "MovingCamera";        // the chase camera
inline constexpr const char* kFailPanel = "FailPanel";              // the lives and the race-lost panel
inline constexpr const char* kGazFren = "GazFren";                  // throttle and brake buttons
inline constexpr const char* kDown = "Down";                        // the brake, under "GazFren"
inline constexpr const char* kSolSag = "SolSag";                    // the steering buttons
inline constexpr const char* kJoys = "Joys";                        // the joystick
// The chase camera's mounts and aim points, children of every bike.
inline constexpr const char* kCampoint0 = "Campoint0";
inline constexpr const char* kCampoint1 = "Campoint1";
inline constexpr const char* kLookAt0 = "LookAt0";
inline constexpr const char* kLookAt1 = "LookAt1";
// The bike's fork and bars, which the rider's hands hold.
inline constexpr const char* kSteeringWheel = "steeringWheel";
// The rider's head, a child of the rider's root.
inline constexpr const char* kHead = "head";

// --- the menu ------------------------------------------------------------
inline constexpr const char* kPlayfabMenu = "PlayfabMenu";  // the registration screen's buttons
inline constexpr const char* kGarageMenu = "garageMenu";
inline constexpr const char* kSosyalMenu = "sosyalMenu";  // the row of links
// A page's visible panel; a page is an object with a "card" child.
inline constexpr const char* kCard = "card";
inline constexpr const char* kShield = "shield";  // the full-screen click blocker

}  // namespace moto::objectnames
