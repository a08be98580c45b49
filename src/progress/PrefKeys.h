// Every key the game keeps in the preference store, by the name it is
// stored under. Types and meanings (a key never written reads 0, 0.0 or ""):
#pragma once

namespace moto::prefkeys {

// --- settings (persist from run to run) ----------------------------------
inline constexpr const char* kIlkBas = "ilkBas";    // int: 1 once first-start settings exist
inline constexpr const char* kDil = "dil";          // int: language index 1-10
inline constexpr const char* kQuality = "quality";  // int: terrain 0 high, 1 medium, 2 low
inline constexpr const char* kSound = "sound";      // int: 0 on, 1 off
inline constexpr const char* kMusic = "music";      // int: 0 on, 1 off
inline constexpr const char* kKontrol = "kontrol";  // int: 0 buttons, 1 tilt, 2 joystick, 3 controller
inline constexpr const char* kSens = "sens";        // float: steering sensitivity (0.5 at first start)
inline constexpr const char* kVib = "vib";          // int: vibration 0 on, 1 off
inline constexpr const char* kGhost = "ghost";      // int: the best run's ghost rides along: 0 on, 1 off
inline constexpr const char* kCameraIndex = "cameraIndex";  // int: chase camera view
inline constexpr const char* kPlayerName = "playerName";    // string: display name ("Player" at first start)

// --- sign-in -------------------------------------------------------------
inline constexpr const char* kPlayfabLogin = "playfablogin";  // int: 1 signed in
inline constexpr const char* kPlayfabId = "playfabId";        // string: never written
inline constexpr const char* kLoginState = "loginstate";      // int: sign-in menu state
// "liderboardlevel1" ... "liderboardlevel20": int, 1 once a fetch of that
// level delivered a named entry.
inline constexpr const char* kLiderboardLevelPrefix = "liderboardlevel";

// --- selections ----------------------------------------------------------
inline constexpr const char* kSecilenAdamInt = "secilenAdamInt";    // int: rider 0-7
inline constexpr const char* kSecilenMotorInt = "secilenMotorInt";  // int: bike 0-10

// --- race hand-over (0 after every launch) -------------------------------
inline constexpr const char* kSecilenLevel = "secilenLevel";                // int: career level 1-20
inline constexpr const char* kRace = "race";                                // int: 1 = career race requested
inline constexpr const char* kFreerideLvl = "freeridelvl";                  // int: free-ride level
inline constexpr const char* kFreerideRaceControl = "freerideRaceControl";  // int: 1 = free ride requested

}  // namespace moto::prefkeys
