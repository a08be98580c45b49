/*
 * Fills the best-time board once, in the first frame that finds the store.
 */
#include "race/lvl_sure.h"

#include "common/TimeText.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

void lvl_sure::Update() {
  // Without a store sayac stays 0, so the next frame tries again.
  if (sayac != 0 || !playerPrefsDegerleri::control) return;
  sayac = 1;
  for (std::size_t n = 0; n < lvlsure.size(); ++n) {
    lvlsuredegeri[n] = playerPrefsDegerleri::control->levelBestTimes[n];
    const ClockParts p = SplitRaceTime(lvlsuredegeri[n]);
    dk = TwoDigits(p.minutes);
    saniye = TwoDigits(p.seconds);
    salise = TwoDigits(p.hundredths);
    if (lvlsure[n]) lvlsure[n]->text = FormatBestTime(lvlsuredegeri[n]);
  }
}

}  // namespace moto
