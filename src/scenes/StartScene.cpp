#include "scenes/StartScene.h"

#include "ads/AdUnitSettings.h"
#include "ads/admobReklam.h"
#include "common/ObjectNames.h"
#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progress/GameCatalogue.h"
#include "progress/playerPrefsDegerleri.h"
#include "race/baslangicSahne.h"

namespace moto {

namespace {

// The progress store lives from here on; its prices are the catalogue's
// (the built-in one when the file is damaged: never a free garage).
void AddProgressStore(Engine& engine) {
  auto& store = engine.CreateObject(objectnames::kPlayerPrefsDegerleri).AddComponent<playerPrefsDegerleri>();
  const Catalogue& catalogue = GameCatalogue();
  for (std::size_t i = 0; i < store.motorCoinDeger.size(); ++i)
    store.motorCoinDeger[i] = catalogue.bikes[i].price;
  for (std::size_t i = 0; i < store.adamCoinDeger.size(); ++i)
    store.adamCoinDeger[i] = catalogue.riders[i].price;
}

// The advertising component lives from here on too, with the build's identifiers.
void AddAdvertising(Engine& engine) {
  engine.CreateObject("admobReklam").AddComponent<admobReklam>().Configure(AdUnitSettings::Build());
}

// The online services live from the first scene on, like the store.
void AddOnlineServices(Engine& engine) {
  engine.CreateObject(objectnames::kPlayfabObject).AddComponent<SignInOtomatik>();
}

}  // namespace

void AddLongLivedObjects(Engine& engine) {
  AddProgressStore(engine);
  AddAdvertising(engine);
  AddOnlineServices(engine);
}

void BuildStartScene(Engine& engine) {
  AddLongLivedObjects(engine);
  GameObject& canvas = engine.CreateObject(objectnames::kCanvas);
  canvas.AddComponent<Canvas>();
  GameObject& dots = engine.CreateObject("gerisay", &canvas.transform());
  Text& text = dots.AddComponent<Text>();
  text.text = "Loading";
  text.fontSize = 60;

  GameObject& loader = engine.CreateObject("baslangicSahne");
  loader.AddComponent<baslangicSahne>().gerisay = &text;
}

}  // namespace moto
