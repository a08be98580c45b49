/*
 * The exposed handler opens the panel and writes three fixed lines; it reads no progress, and
 * unset references are skipped.
 */
#include "menu/level1_yonetim.h"

namespace moto {

level1_yonetim::level1_yonetim() {
  Expose("level1Button", [this] { level1Button(); });
}

void level1_yonetim::level1Button() {
  if (lvl_bilgilendirme_pnl) lvl_bilgilendirme_pnl->SetActive(true);
  if (level_spec_text1) level_spec_text1->text = "Time Play";
  if (level_spec_text2) level_spec_text2->text = "Difficulty: Medium";
  if (level_spec_text3) level_spec_text3->text = "Career Points : 10000 or 2000 coin";
}

}  // namespace moto
