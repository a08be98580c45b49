// The menu's two level loaders and their loading screens: a career race
// behind "loading", a free ride behind its own screen with the level's picture.
#include <string>

#include "common/Layers.h"
#include "platform/ui/Canvas.h"
#include "race/freeRideLvlBaslama.h"
#include "race/levelBaslamaScriptv1.h"
#include "race/loadingfreerideResimYonetim.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// A hidden canvas above the menu, dark, with the dots at the bottom.
GameObject& LoadingScreen(Engine& e, const char* name, Text*& dots) {
  GameObject& screen = e.CreateObject(name);
  screen.SetLayer(kUiLayer);
  screen.AddComponent<RectTransform>();
  screen.AddComponent<Canvas>().sortingOrder = 10;
  FullNode(e, "background", screen).AddComponent<Image>().color = Color{0.04f, 0.05f, 0.08f, 1.0f};
  dots = &Label(e, "gerisay", screen, {{0.5f, 0.0f}, {0.0f, 80.0f}, {800.0f, 100.0f}}, "Loading", 64);
  return screen;
}

// One picture per free-ride level; each track gets its own sky colour.
void FreeRidePictures(Engine& e, GameObject& screen, loadingfreerideResimYonetim& pictures) {
  const Color skies[] = {{0.35f, 0.55f, 0.80f, 1.0f},
                         {0.80f, 0.55f, 0.30f, 1.0f},
                         {0.30f, 0.60f, 0.40f, 1.0f},
                         {0.55f, 0.45f, 0.70f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    Image& picture = Panel(e, "freeRidePicture" + std::to_string(i + 1), screen,
                           {{0.5f, 0.5f}, {0.0f, 60.0f}, {1200.0f, 640.0f}}, skies[i]);
    Panel(e, "ground", picture.gameObject(), {{0.5f, 0.0f}, {0.0f, 0.0f}, {1200.0f, 220.0f}},
          Color{0.36f, 0.26f, 0.16f, 1.0f});
    Label(e, "name", picture.gameObject(), {{0.5f, 1.0f}, {0.0f, -40.0f}, {1100.0f, 110.0f}},
          "Free Ride " + std::to_string(i + 1), 80);
    picture.gameObject().SetActive(false);
    pictures.freeridelevelBaslamaResimleri.push_back(&picture.gameObject());
  }
}

}  // namespace

void BuildLoaders(Engine& e, GameObject& menuCanvas) {
  Text* careerDots = nullptr;
  GameObject& careerScreen = LoadingScreen(e, "loading", careerDots);
  careerScreen.SetActive(false);
  levelBaslamaScriptv1& career = e.CreateObject("levelBaslamaScriptv1").AddComponent<levelBaslamaScriptv1>();
  career.loading = &careerScreen;
  career.gerisay = careerDots;

  Text* rideDots = nullptr;
  GameObject& rideScreen = LoadingScreen(e, "freeRidegeriSayCanvas", rideDots);
  FreeRidePictures(e, rideScreen, rideScreen.AddComponent<loadingfreerideResimYonetim>());
  rideScreen.SetActive(false);
  freeRideLvlBaslama& ride = e.CreateObject("freeRideLvlBaslama").AddComponent<freeRideLvlBaslama>();
  ride.freeRidegeriSayCanvas = &rideScreen;
  ride.menuCanvas = &menuCanvas;
  ride.freerideGeriSayTxt = rideDots;
}

}  // namespace moto
