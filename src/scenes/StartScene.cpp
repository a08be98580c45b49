#include "scenes/StartScene.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "race/baslangicSahne.h"

namespace moto {

void BuildStartScene(Engine& engine) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& dots = engine.CreateObject("gerisay", &canvas.transform());
  Text& text = dots.AddComponent<Text>();
  text.text = "Loading";
  text.fontSize = 60;

  GameObject& loader = engine.CreateObject("baslangicSahne");
  loader.AddComponent<baslangicSahne>().gerisay = &text;
}

}  // namespace moto
