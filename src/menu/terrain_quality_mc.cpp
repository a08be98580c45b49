/*
 * Copies one of three density and distance pairs into the terrain on the same object, chosen by
 * the stored quality. It runs once at Start, so a quality chosen later does not reach a terrain
 * that has already started.
 */
#include "menu/terrain_quality_mc.h"

#include "platform/core/Engine.h"
#include "platform/render/Terrain.h"
#include "progress/PrefKeys.h"

namespace moto {

// Any other stored value leaves the terrain as its level built it.
void terrain_quality_mc::Start() {
  Terrain* terrain = GetComponent<Terrain>();
  if (!terrain) return;
  switch (engine().prefs().GetInt(prefkeys::kQuality)) {
    case 0:
      terrain->detailObjectDensity = yuksekKalite;
      terrain->detailObjectDistance = yuksekDistance;
      break;
    case 1:
      terrain->detailObjectDensity = normaKalite;
      terrain->detailObjectDistance = normaDistance;
      break;
    case 2:
      terrain->detailObjectDensity = dusukKalite;
      terrain->detailObjectDistance = dusukDistance;
      break;
    default:
      break;
  }
}

}  // namespace moto
