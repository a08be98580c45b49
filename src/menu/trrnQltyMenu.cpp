#include "menu/trrnQltyMenu.h"

#include "menu/MenuColours.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "progress/PrefKeys.h"

namespace moto {

trrnQltyMenu::trrnQltyMenu() {
  Expose("trrn_qlty_low", [this] { trrn_qlty_low(); });
  Expose("trrn_qlty_medium", [this] { trrn_qlty_medium(); });
  Expose("trrn_qlty_high", [this] { trrn_qlty_high(); });
}

// The engine level is not restored here: only the terrain detail follows the key.
void trrnQltyMenu::Start() { Colour(engine().prefs().GetInt(prefkeys::kQuality)); }

void trrnQltyMenu::Colour(int quality) {
  if (quality < 0 || quality > 2) return;
  Ref<Text>* byQuality[] = {&highQuality, &mediumQuality, &lowQuality};
  for (int q = 0; q <= 2; ++q)
    if (*byQuality[q]) (*byQuality[q])->color = q == quality ? menu_colour::kWhite : menu_colour::kGrey;
}

void trrnQltyMenu::Choose(int quality, int engineLevel) {
  Colour(quality);
  engine().prefs().SetInt(prefkeys::kQuality, quality);
  // Headless runs have no renderer and so no quality levels to switch.
  if (RenderSystem* renderer = engine().GetSystem<RenderSystem>())
    renderer->quality().SetQualityLevel(engineLevel, true);
}

}  // namespace moto
