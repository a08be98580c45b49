/*
 * A level press keeps its number in freeridelvlnumber, opens two panels and fills four text lines;
 * the start handler later copies that number to the preferences and to the progress store. A level
 * handler has to run before the start handler, since the number is 0 until then. Scene references
 * are tested before use, so an unset panel or text is skipped.
 */
#include "menu/freeridemenuyntm.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

freeridemenuyntm::freeridemenuyntm() {
  Expose("freeRideMenuEnable", [this] { freeRideMenuEnable(); });
  Expose("freeRideMenuDisable", [this] { freeRideMenuDisable(); });
  Expose("freeRideLvl1Button", [this] { freeRideLvlButton(1); });
  Expose("freeRideLvl2Button", [this] { freeRideLvlButton(2); });
  Expose("freeRideLvl3Button", [this] { freeRideLvlButton(3); });
  Expose("freeRideLvl4Button", [this] { freeRideLvlButton(4); });
  Expose("freeRideRaceStart", [this] { freeRideRaceStart(); });
}

void freeridemenuyntm::freeRideMenuEnable() {
  for (const Ref<GameObject>* b : {&freeridelvl1, &freeridelvl2, &freeridelvl3, &freeridelvl4})
    if (*b) (*b)->SetActive(true);
}

// Also hides the two panels that freeRideMenuEnable does not bring back; they return on the next
// level press. The chosen number is kept.
void freeridemenuyntm::freeRideMenuDisable() {
  for (const Ref<GameObject>* b :
       {&freeridelvl1, &freeridelvl2, &freeridelvl3, &freeridelvl4, &freeridelvlbilgilendirme, &freeracepnl})
    if (*b) (*b)->SetActive(false);
}

std::array<const char*, 4> freeridemenuyntm::Description(int n) {
  if (n == 1)
    return {" Free Ride Level1 Txt1", " Free Ride Level1 Txt2", " Free Ride Level1 Txt3",
            " Free Ride Level1 Txt4"};
  return {" Free Ride Level2 Txt1", " Free Ride Level2 Txt2", " Free Ride Level2 Txt3",
          " Free Ride Level2 Txt4"};
}

void freeridemenuyntm::freeRideLvlButton(int n) {
  freeridelvlnumber = n;
  if (freeridelvlbilgilendirme) freeridelvlbilgilendirme->SetActive(true);
  if (freeracepnl) freeracepnl->SetActive(true);
  const auto lines = Description(n);
  // Pointers to the members let the loop pair them with the lines by index: freeridelvltext3 gets
  // lines[2].
  Ref<Text>* texts[] = {&freeridelvltext1, &freeridelvltext2, &freeridelvltext3, &freeridelvltext4};
  for (int i = 0; i < 4; ++i)
    if (*texts[i]) (*texts[i])->text = lines[i];
}

// The free-ride loader takes the request on its next frame.
void freeridemenuyntm::freeRideRaceStart() {
  engine().prefs().SetInt(prefkeys::kFreerideLvl, freeridelvlnumber);
  engine().prefs().SetInt(prefkeys::kFreerideRaceControl, 1);
  // Without a store the request stands in the preferences alone.
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri::control->freerideSecilenLevel = freeridelvlnumber;
  playerPrefsDegerleri::control->freerideRaceControl = 1;
}

}  // namespace moto
