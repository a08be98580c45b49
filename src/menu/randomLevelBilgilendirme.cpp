/*
 * Fills the information lines for the level that mltpquickrace has drawn, choosing the texts by
 * level number alone.
 */
#include "menu/randomLevelBilgilendirme.h"

#include <string>

namespace moto {

randomLevelBilgilendirme::randomLevelBilgilendirme() {
  Expose("level1_bttn", [this] { level1_bttn(); });
}

void randomLevelBilgilendirme::level1_bttn() {
  if (!quickRace) return;
  const int level = quickRace->randomLevel;
  // Before a draw the level is 0, and the labels keep their texts.
  if (level < 1 || level > 20) return;
  // Level 1 gives Time Play, Medium and 1000; level 2 Multiplayer, Easy and 2000; levels 3-20
  // differ from level 2 only in their 3000 points.
  const char* mode = level == 1 ? "Time Play" : "Multiplayer";
  const char* difficulty = level == 1 ? "Difficulty: Medium" : "Difficulty: Easy";
  const char* points = level == 1   ? "Career Points : 1000"
                       : level == 2 ? "Career Points : 2000"
                                    : "Career Points : 3000";
  if (level_spec_text0) level_spec_text0->text = "LEVEL" + std::to_string(level);
  if (level_spec_text1) level_spec_text1->text = mode;
  if (level_spec_text2) level_spec_text2->text = difficulty;
  if (level_spec_text3) level_spec_text3->text = points;
}

}  // namespace moto
