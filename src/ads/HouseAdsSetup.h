// The desktop's ad service as the game runs it: the house ads (zero delays
// and self-closing ads when headless), their texts drawn by the UI.
#pragma once

namespace moto {

class Engine;
class HouseAdService;

// Call after the UI is installed (without it the panels show shapes only).
HouseAdService& InstallHouseAds(Engine& engine);

}  // namespace moto
