// The question the main menu asks when the player backs out of it (Escape,
// the phone's back button): leave the game, or stay.
#include "common/ObjectNames.h"
#include "menu/ControlsPage.h"
#include "menu/FocusAudio.h"
#include "menu/MenuNavigation.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

void BuildExitQuestion(Engine& e, GameObject& canvas, UIManager& ui) {
  GameObject& root = FullNode(e, "exitQuestion", canvas);
  root.AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.6f};
  Image& card = Panel(e, objectnames::kCard, root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 380.0f}}, kPanel);
  Panel(e, "stripe", card.gameObject(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, 8.0f}}, kAccent);
  Text& question = Label(e, "text", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -40.0f}, {820.0f, 140.0f}},
                         "Leave the game?", 48);
  Button& quit = MakeButton(e, "yes", card.gameObject(), {{0.5f, 0.0f}, {-170.0f, 30.0f}, {300.0f, kThumb}},
                            "Quit", Color{0.55f, 0.12f, 0.12f, 1.0f}, 38);
  quit.onClick.AddListener(ui, "exitButton");
  // The page's back control: Escape again, or a press, stays.
  Button& stay = MakeButton(e, "back", card.gameObject(), {{0.5f, 0.0f}, {170.0f, 30.0f}, {300.0f, kThumb}},
                            "Stay", kSecondary, 38);
  Ref<GameObject> self = &root;
  stay.onClick.AddListener([self] {
    if (self) self->SetActive(false);
  });
  root.SetActive(false);
  // In the player's language, with the controls page's texts.
  if (GameObject* page = e.Find("controlsPage"))
    if (ControlsPage* texts = page->GetComponent<ControlsPage>()) {
      texts->captions.push_back({&question, "exitQuestion"});
      texts->captions.push_back({&LabelOf(quit), "exitYes"});
      texts->captions.push_back({&LabelOf(stay), "exitNo"});
    }
  if (GameObject* nav = e.Find("MenuNavigation"))
    if (MenuNavigation* n = nav->GetComponent<MenuNavigation>()) n->exitQuestion = &root;
  e.CreateObject("focusAudio").AddComponent<FocusAudio>();
}

}  // namespace moto
