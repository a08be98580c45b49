// The garage page, its 3D corner and the chosen bike and rider on the
// backdrop. The models are full bikes with their physics stilled: the
// garage shows exactly what the race will build.
#include "scenes/menu/MenuGarage.h"

#include <optional>
#include <string>

#include "bike/AiMotorv3.h"
#include "bike/BikeBuilder.h"
#include "bike/CatalogueTuning.h"
#include "common/Layers.h"
#include "common/Numbering.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "menu/MenuPanel.h"
#include "menu/camera_rotation.h"
#include "menu/garage/GarageStats.h"
#include "menu/garage/adamSecMenu.h"
#include "menu/garage/garageAdamMotorIsim.h"
#include "menu/garage/garageMenu.h"
#include "menu/garage/garageMenuInitial.h"
#include "menu/garage/garageMenuMotorInitial.h"
#include "menu/garage/mainMenuAdamlar.h"
#include "menu/garage/mainMenuMotorlar.h"
#include "menu/garage/mtrSecMenu.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "progress/GameCatalogue.h"
#include "progress/playerPrefsDegerleri.h"
#include "rider/RiderBuilder.h"
#include "rider/RiderLook.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// The rider's frame on a bike: the race's seat mount and sway offsets
// added up, metres above and ahead of the bike's root.
const Vec3 kSeat{0.0f, 0.65f, -0.158f};
// Metres the garage camera stands beside the turntable's axis.
constexpr float kGarageAside = -1.0f;

void SetLayerAll(Transform& t, int layer) {
  t.gameObject().SetLayer(layer);
  for (Transform* child : t.children()) SetLayerAll(*child, layer);
}

// A display bike: drawn, never driven, never pushed.
GameObject& StillBike(Engine& e, const std::optional<Catalogue>& cat, int index, const std::string& name,
                      Transform& stand) {
  const BikeTuning tuning =
      cat ? TuningFromCatalogue(cat->bikes[static_cast<std::size_t>(index)]) : BikeTuning{};
  BuiltBike built = BuildBike(e, tuning, name, stand.position(), stand.rotation(), false, nullptr);
  built.bike->SetEnabled(false);
  if (auto* tracker = built.root->GetComponent<AiMotorv3>()) tracker->SetEnabled(false);
  for (WheelCollider* wheel : built.root->GetComponentsInChildren<WheelCollider>(true))
    wheel->SetEnabled(false);
  built.root->GetComponent<Rigidbody>()->SetKinematic(true);
  built.root->transform().SetParent(&stand);
  return *built.root;
}

GameObject& StillRider(Engine& e, const std::optional<Catalogue>& cat, int index, Transform& seat) {
  const RiderLook look = cat ? RiderLook::FromCatalogue(cat->riders[static_cast<std::size_t>(index)], index)
                             : RiderLook::Default(index);
  return *BuildGarageRider(e, seat, look).root;
}

Transform& Node3D(Engine& e, const char* name, Transform* parent, const Vec3& at, const Quat& rotation) {
  GameObject& o = e.CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalRotation(rotation);
  return o.transform();
}

// A bike stand with one model per bike and one rider per rider seated on
// it, all hidden until a model list shows one.
struct Stand {
  std::vector<Ref<GameObject>> bikes, riders;
};
Stand FillStand(Engine& e, const std::optional<Catalogue>& cat, Transform& stand, const char* prefix) {
  Stand s;
  for (int i = 0; i < kBikeCount; ++i) {
    GameObject& bike = StillBike(e, cat, i, prefix + std::string("Bike") + std::to_string(i), stand);
    bike.SetActive(false);
    s.bikes.emplace_back(&bike);
  }
  const float lift = (cat ? TuningFromCatalogue(cat->bikes[0]) : BikeTuning{}).wheelRadius + 0.02f;
  Transform& seat = Node3D(e, "seat", &stand, kSeat + Vec3(0.0f, lift, 0.0f), Quat(1, 0, 0, 0));
  for (int i = 0; i < kRiderCount; ++i) {
    GameObject& rider = StillRider(e, cat, i, seat);
    rider.SetActive(false);
    s.riders.emplace_back(&rider);
  }
  return s;
}

// The corner's walls cast no shadow: the sun lights the models wherever
// the menu's track turns the corner.
void Box(Engine& e, const char* name, Transform& parent, const Vec3& at, const Vec3& size, const Color& c) {
  GameObject& o = e.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  AddMeshRenderer(o, MeshBuilder::Box(size), Material::Colored(c)).shadowCastingMode = ShadowCastingMode::Off;
}

// The garage corner behind the menu camera, out of the main menu's view:
// a floor, two walls and a turntable; the camera's garage pose faces the
// turntable's side view of the bike.
Transform& BuildCorner(Engine& e, const std::optional<Catalogue>& cat, const Transform& grid,
                       Transform*& camPos) {
  // Turned about so the camera looks at the side the menu's sun lights.
  const Quat facing = grid.rotation() * AngleAxis(180.0f, kUp);
  Transform& corner = Node3D(e, "garageCorner", nullptr, grid.position() - grid.forward() * 70.0f, facing);
  Box(e, "floor", corner, Vec3(0.0f, -0.1f, 0.0f), Vec3(14.0f, 0.2f, 14.0f),
      Color{0.22f, 0.23f, 0.26f, 1.0f});
  Box(e, "backWall", corner, Vec3(0.0f, 3.0f, -5.0f), Vec3(14.0f, 6.0f, 0.3f),
      Color{0.16f, 0.19f, 0.25f, 1.0f});
  Box(e, "sideWall", corner, Vec3(-6.0f, 3.0f, 0.0f), Vec3(0.3f, 6.0f, 14.0f),
      Color{0.13f, 0.15f, 0.20f, 1.0f});
  Box(e, "stripe", corner, Vec3(0.0f, 2.2f, -4.8f), Vec3(14.0f, 0.25f, 0.1f), kAccent);
  Box(e, "turntable", corner, Vec3(0.0f, 0.05f, 0.0f), Vec3(3.2f, 0.1f, 3.2f),
      Color{0.35f, 0.36f, 0.40f, 1.0f});
  Transform& stand = Node3D(e, "garageStand", &corner, Vec3(0.0f, 0.1f, 0.0f), AngleAxis(90.0f, kUp));
  const Stand models = FillStand(e, cat, stand, "garage");
  corner.gameObject().AddComponent<garageMenuMotorInitial>().motorlar = models.bikes;
  corner.gameObject().AddComponent<garageMenuInitial>().adamlar = models.riders;
  SetLayerAll(corner, kGarageLayer);
  // Ahead of the turntable and a little to its side: the models fill the
  // band between the title bar and the choice panels, left of the bike's
  // stat card.
  const Vec3 aside(kGarageAside, 0.0f, 0.0f);
  camPos = &Node3D(e, "camPos1", &corner, Vec3(0.0f, 1.1f, 4.6f) + aside, Quat(1, 0, 0, 0));
  camPos->LookAt(corner.TransformPoint(Vec3(0.0f, 0.62f, 0.0f) + aside));
  return corner;
}

// The chosen bike and rider behind the start grid, near the menu camera
// (16 m behind the grid) and right of the main menu's buttons.
void BuildMenuStand(Engine& e, const std::optional<Catalogue>& cat, const Transform& grid) {
  const Vec3 at = grid.position() - grid.forward() * 8.0f + grid.right() * 0.5f;
  Transform& stand = Node3D(e, "menuBikeStand", nullptr, at, grid.rotation() * AngleAxis(-55.0f, kUp));
  const Stand models = FillStand(e, cat, stand, "menu");
  stand.gameObject().AddComponent<mainMenuMotorlar>().motorlar = models.bikes;
  stand.gameObject().AddComponent<mainMenuAdamlar>().adamlar = models.riders;
}

struct SideUi {
  GameObject* panel = nullptr;
  Button *left = nullptr, *right = nullptr, *buy = nullptr;
  GameObject* price = nullptr;
  Text *priceText = nullptr, *name = nullptr, *message = nullptr;
  Button* offer = nullptr;
};

// One choice panel: caption, arrows round the name, and the price with its
// buy control under them.
SideUi ChoicePanel(Engine& e, GameObject& page, const char* name, const char* caption, float x,
                   const std::string& arrowL, const std::string& arrowR, const std::string& nameText,
                   const std::string& priceObj, const std::string& priceTxt, const std::string& buy) {
  SideUi s;
  Image& card = Panel(e, name, page, {{0.5f, 0.0f}, {x, 40.0f}, {820.0f, 380.0f}}, kCard);
  s.panel = &card.gameObject();
  Panel(e, "stripe", *s.panel, {{0.5f, 1.0f}, {0.0f, 0.0f}, {820.0f, 6.0f}}, kAccent);
  Label(e, "caption", *s.panel, {{0.5f, 1.0f}, {0.0f, -14.0f}, {760.0f, 50.0f}}, caption, 34,
        TextAlign::MiddleCenter, kTextDim);
  s.left = &MakeButton(e, arrowL, *s.panel, {{0.0f, 1.0f}, {20.0f, -80.0f}, {110.0f, 100.0f}}, "<",
                       kSecondary, 60);
  s.right = &MakeButton(e, arrowR, *s.panel, {{1.0f, 1.0f}, {-20.0f, -80.0f}, {110.0f, 100.0f}}, ">",
                        kSecondary, 60);
  s.name = &Label(e, nameText, *s.panel, {{0.5f, 1.0f}, {0.0f, -80.0f}, {520.0f, 100.0f}}, "", 50);
  GameObject& price = Node(e, priceObj, *s.panel, {{0.5f, 0.0f}, {0.0f, 20.0f}, {760.0f, 100.0f}});
  CoinIcon(e, price, {{0.0f, 0.5f}, {20.0f, 0.0f}, {56.0f, 56.0f}});
  s.priceText = &Label(e, priceTxt, price, {{0.0f, 0.5f}, {95.0f, 0.0f}, {300.0f, 80.0f}}, "0", 48,
                       TextAlign::MiddleLeft, Color{1.0f, 0.85f, 0.3f, 1.0f});
  s.buy = &MakeButton(e, buy, price, {{1.0f, 0.5f}, {-10.0f, 0.0f}, {300.0f, 90.0f}}, "Buy", kAccent, 44);
  price.SetActive(false);
  s.price = &price;
  // Above the price row: what is missing, and where coins come from.
  s.message = &Label(e, "buyMessage", *s.panel, {{0.0f, 0.0f}, {30.0f, 122.0f}, {440.0f, 44.0f}}, "", 30,
                     TextAlign::MiddleLeft, Color{1.0f, 0.55f, 0.45f, 1.0f});
  s.message->gameObject().SetActive(false);
  s.offer = &MakeButton(e, "getCoins", *s.panel, {{1.0f, 0.0f}, {-20.0f, 122.0f}, {300.0f, 46.0f}},
                        "Get coins", kSecondary, 30);
  s.offer->gameObject().SetActive(false);
  return s;
}

// The bike's stat bars in a card just above the bike panel (its child, so
// it shows and hides with it).
void StatBars(Engine& e, GameObject& panel, GarageStats& stats) {
  Image& card = Panel(e, "motorStats", panel, {{0.5f, 1.0f}, {0.0f, 190.0f}, {820.0f, 180.0f}}, kCard);
  const char* names[] = {"Speed", "Acceleration", "Grip", "Weight"};
  for (int k = 0; k < 4; ++k) {
    const float y = -22.0f - 38.0f * float(k);
    Label(e, std::string("stat") + std::to_string(k), card.gameObject(),
          {{0.0f, 1.0f}, {30.0f, y}, {330.0f, 36.0f}}, names[k], 28, TextAlign::MiddleLeft, kTextDim);
    Image& track =
        Panel(e, "bar", card.gameObject(), {{0.0f, 1.0f}, {400.0f, y - 8.0f}, {stats.fullWidth, 20.0f}},
              Color{1.0f, 1.0f, 1.0f, 0.12f});
    Image& fill =
        Panel(e, "fill", track.gameObject(), {{0.0f, 0.5f}, {0.0f, 0.0f}, {stats.fullWidth, 20.0f}}, kAccent);
    stats.bars[static_cast<std::size_t>(k)] = fill.GetComponent<RectTransform>();
  }
}

// The numbers behind the bars, from the catalogue's tuning (the bike's
// defaults where an entry leaves one out).
std::vector<BikeStats> StatsOf(const std::optional<Catalogue>& cat) {
  std::vector<BikeStats> out;
  for (int i = 0; i < kBikeCount; ++i) {
    const BikeTuning t = cat ? TuningFromCatalogue(cat->bikes[static_cast<std::size_t>(i)]) : BikeTuning{};
    out.push_back({t.Engine / std::max(t.airRes, 0.01f), t.Engine / std::max(t.mass, 1.0f),
                   t.grip.forwardExtremum, t.mass});
  }
  return out;
}

std::string ItemName(const std::optional<Catalogue>& cat, bool bike, int i) {
  if (cat) return (bike ? cat->bikes : cat->riders)[static_cast<std::size_t>(i)].name;
  return (bike ? "Bike " : "Rider ") + std::to_string(i + 1);
}

// A badge per rider in the helmet's colours under the rider panel's name.
void RiderLogos(Engine& e, GameObject& panel, const std::optional<Catalogue>& cat,
                garageAdamMotorIsim& names) {
  for (int i = 0; i < kRiderCount; ++i) {
    const RiderLook look =
        cat ? RiderLook::FromCatalogue(cat->riders[static_cast<std::size_t>(i)], i) : RiderLook::Default(i);
    Image& logo = Panel(e, "adamLogo" + std::to_string(i), panel,
                        {{0.5f, 1.0f}, {0.0f, -185.0f}, {90.0f, 24.0f}}, look.helmet);
    Panel(e, "accent", logo.gameObject(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 24.0f}}, look.helmetAccent);
    logo.gameObject().SetActive(false);
    names.adamLogo[static_cast<std::size_t>(i)] = &logo.gameObject();
  }
}

}  // namespace

void BuildGarage(Engine& e, GameObject& canvas, UIManager& ui, Button& opener, Camera& menuCamera) {
  const std::optional<Catalogue> cat = GameCatalogue();

  // The page: the sub-menu's card shrunk to a title bar so the models show.
  SubMenu page = BuildSubMenu(e, canvas, "garagePanel", "Garage", &ui);
  page.root->GetComponent<Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
  page.root->GetComponent<Image>()->raycastTarget = false;
  RectTransform& bar = *page.body->GetComponent<RectTransform>();
  bar.anchorMin = bar.anchorMax = bar.pivot = Vec2(0.5f, 1.0f);
  bar.anchoredPosition = Vec2(0.0f, -150.0f);
  bar.sizeDelta = Vec2(1500.0f, 140.0f);
  MenuPanel& shown = page.root->AddComponent<MenuPanel>();
  shown.panel = page.root;

  GameObject& host = e.CreateObject(objectnames::kGarageMenu);
  garageMenu& garage = host.AddComponent<garageMenu>();
  mtrSecMenu& bikes = host.AddComponent<mtrSecMenu>();
  adamSecMenu& riders = host.AddComponent<adamSecMenu>();
  garageAdamMotorIsim& names = host.AddComponent<garageAdamMotorIsim>();
  garage.pref = playerPrefsDegerleri::control;

  Button& riderTab = MakeButton(e, "adamTab", *page.body, {{1.0f, 0.5f}, {-330.0f, 0.0f}, {260.0f, 80.0f}},
                                "Rider", kSecondary, 38);
  Button& bikeTab = MakeButton(e, "motorTab", *page.body, {{1.0f, 0.5f}, {-40.0f, 0.0f}, {260.0f, 80.0f}},
                               "Bike", kSecondary, 38);
  riderTab.onClick.AddListener(garage, "adamSecMenuEnable");
  bikeTab.onClick.AddListener(garage, "motorSecMenuEnable");

  const SideUi r = ChoicePanel(e, *page.root, "adamSecMenu", "Rider", -440.0f, "solOkAdamBtn", "sagOkAdamBtn",
                               "adamIsimTxt", "adamCoinDegerObje", "adamCoinDegerTxt", "adamSatinAl");
  const SideUi b = ChoicePanel(e, *page.root, "motorSecMenu", "Bike", 440.0f, "solOkMtrBtn", "sagOkMtrBtn",
                               "motorIsimTxt", "motorCoinDegerObje", "motorCoinDegerTxt", "mtrSatinAl");
  garage.adamSecMenu = r.panel;
  garage.motorSecMenu = b.panel;
  riders.solOkAdamBtn = &r.left->gameObject();
  riders.sagOkAdamBtn = &r.right->gameObject();
  riders.adamCoinDegerObje = r.price;
  riders.adamCoinDegerTxt = r.priceText;
  r.left->onClick.AddListener(riders, "solOkAdam");
  r.right->onClick.AddListener(riders, "sagOkAdam");
  r.buy->onClick.AddListener(riders, "adamSatinAl");
  bikes.solOkMtrBtn = &b.left->gameObject();
  bikes.sagOkMtrBtn = &b.right->gameObject();
  bikes.motorCoinDegerObje = b.price;
  bikes.motorCoinDegerTxt = b.priceText;
  b.left->onClick.AddListener(bikes, "solOkMtr");
  b.right->onClick.AddListener(bikes, "sagOkMtr");
  b.buy->onClick.AddListener(bikes, "mtrSatinAl");

  // Short of coins: the line says how many, the offer leads to the shop.
  riders.buyMessage = r.message;
  riders.coinOffer = &r.offer->gameObject();
  bikes.buyMessage = b.message;
  bikes.coinOffer = &b.offer->gameObject();
  Ref<Button> back = page.back;
  Transform* shopButton = canvas.transform().Find("shopButton");
  Ref<Button> shop = shopButton ? shopButton->gameObject().GetComponent<Button>() : nullptr;
  for (Button* offer : {r.offer, b.offer})
    offer->onClick.AddListener([back, shop] {
      if (back) back->Press();
      if (shop) shop->Press();
    });
  GarageStats& stats = host.AddComponent<GarageStats>();
  stats.bikes = StatsOf(cat);
  StatBars(e, *b.panel, stats);

  names.adamIsimTxt = r.name;
  names.motorIsimTxt = b.name;
  for (int i = 0; i < kRiderCount; ++i) names.adamIsim[static_cast<std::size_t>(i)] = ItemName(cat, false, i);
  for (int i = 0; i < kBikeCount; ++i) names.motorIsim[static_cast<std::size_t>(i)] = ItemName(cat, true, i);
  RiderLogos(e, *r.panel, cat, names);

  opener.onClick.AddListener(shown, "Open");
  opener.onClick.AddListener(garage, "garageMenuEnable");
  page.back->onClick.AddListener(garage, "garageMenuDisable");
  page.back->onClick.AddListener(shown, "Close");

  camera_rotation& cam = menuCamera.gameObject().AddComponent<camera_rotation>();
  cam.garageMenu = &host;
  const GameObject* grid = e.Find("grid0");
  if (!grid) {
    Log::Error("the menu has no start grid; the garage has no models");
    return;
  }
  Transform* camPos = nullptr;
  BuildCorner(e, cat, grid->transform(), camPos);
  cam.camPos1 = camPos;
  BuildMenuStand(e, cat, grid->transform());
}

}  // namespace moto
