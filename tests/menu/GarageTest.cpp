// The garage as the player meets it: buying at and below the price, free
// items, browsing past bikes not owned, leaving on one, the arrows' limits,
// the back-end calls in order, a doubled buy press, and the menu camera's
// garage pose, which shows the models whole between the page's title bar
// and its panels at every screen shape.
#include <cmath>
#include <functional>

#include "menu/MenuFixture.h"
#include "menu/UIManager.h"
#include "menu/camera_rotation.h"
#include "menu/garage/GarageStats.h"
#include "menu/garage/adamSecMenu.h"
#include "menu/garage/garageMenu.h"
#include "menu/garage/mainMenuMotorlar.h"
#include "menu/garage/mtrSecMenu.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/menu/MenuGarage.h"

namespace moto::test {
namespace {

constexpr const char* kBikes = "Canvas/garagePanel/motorSecMenu/";
constexpr const char* kRiders = "Canvas/garagePanel/adamSecMenu/";

class Garage : public MenuFixture {
 protected:
  // The menu with bike 0 and rider 0 owned and chosen, and known prices.
  void BootWith(int coins) {
    Boot();
    store->coin = coins;
    store->alinanMotor.fill(0);
    store->alinanAdam.fill(0);
    store->alinanMotor[0] = store->alinanAdam[0] = 1;
    for (int i = 0; i < 11; ++i) store->motorCoinDeger[static_cast<std::size_t>(i)] = 100 * i;
    for (int i = 0; i < 8; ++i) store->adamCoinDeger[static_cast<std::size_t>(i)] = 50 * i;
    store->secilenMotor = store->secilenAdam = 0;
    cloud->sent.clear();
  }
  std::string Open() { return Script("press Canvas/garageButton\nwait 2\n"); }
  std::string Press(const std::string& path, int times = 1) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "press " + path + "\n";
    return Script(s + "wait 1\n");
  }
  // An object below the canvas, active or not.
  GameObject& Below(const std::string& path) const {
    Transform* t = Named("Canvas").transform().Find(path.substr(std::string("Canvas/").size()));
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  bool Active(const std::string& path) const { return Below(path).activeInHierarchy(); }
  int Pref(const char* key) const { return engine->prefs().GetInt(key, -1); }
};

TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheCoinsReach) {
  const struct {
    int coins, price;
    bool bought;
  } cases[] = {{300, 300, true}, {299, 300, false}, {0, 0, true}};
  for (const auto& c : cases) {
    NewEngine();
    BootWith(c.coins);
    store->motorCoinDeger[1] = c.price;
    ASSERT_EQ(Open(), "");
    ASSERT_EQ(Press(std::string(kBikes) + "sagOkMtrBtn"), "");
    EXPECT_TRUE(Active(std::string(kBikes) + "motorCoinDegerObje"));
    EXPECT_EQ(Below(std::string(kBikes) + "motorCoinDegerObje/motorCoinDegerTxt").GetComponent<Text>()->text,
              std::to_string(c.price));
    EXPECT_EQ(store->secilenMotor, 0) << "a bike not owned is not chosen";
    ASSERT_EQ(Press(std::string(kBikes) + "motorCoinDegerObje/mtrSatinAl"), "");
    EXPECT_EQ(store->alinanMotor[1], c.bought ? 1 : 0) << c.coins;
    EXPECT_EQ(store->coin, c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(store->secilenMotor, c.bought ? 1 : 0);
    if (c.bought) {
      EXPECT_EQ(Pref(prefkeys::kSecilenMotorInt), 1);
    }
    EXPECT_EQ(Active(std::string(kBikes) + "motorCoinDegerObje"), !c.bought);
    const std::vector<std::string> sent =
        c.bought ? std::vector<std::string>{"coin=" + std::to_string(c.coins - c.price), "motor2"}
                 : std::vector<std::string>{};
    EXPECT_EQ(cloud->sent, sent) << "the balance first, then the 1-based bike";
  }
}

// Short of coins, Buy says how many are missing and offers the shop; the
// line goes when the player looks at another bike, and the offer opens the
// shop page.
TEST_F(Garage, BuyWithoutEnoughCoinsSaysWhatIsMissingAndOffersTheShop) {
  BootWith(120);
  store->motorCoinDeger[1] = 300;
  ASSERT_EQ(Open(), "");
  ASSERT_EQ(Press(std::string(kBikes) + "sagOkMtrBtn"), "");
  EXPECT_FALSE(Active(std::string(kBikes) + "buyMessage"));
  ASSERT_EQ(Press(std::string(kBikes) + "motorCoinDegerObje/mtrSatinAl"), "");
  ASSERT_TRUE(Active(std::string(kBikes) + "buyMessage"));
  EXPECT_EQ(Below(std::string(kBikes) + "buyMessage").GetComponent<Text>()->text, "180 more coins needed");
  EXPECT_TRUE(Active(std::string(kBikes) + "getCoins"));
  EXPECT_EQ(store->coin, 120) << "nothing is taken";
  ASSERT_EQ(Press(std::string(kBikes) + "sagOkMtrBtn"), "");
  EXPECT_FALSE(Active(std::string(kBikes) + "buyMessage")) << "another bike: the line goes";
  ASSERT_EQ(Press(std::string(kBikes) + "solOkMtrBtn"), "");
  ASSERT_EQ(Press(std::string(kBikes) + "motorCoinDegerObje/mtrSatinAl"), "");
  ASSERT_EQ(Script("press Canvas/garagePanel/motorSecMenu/getCoins\nwait 90\n"), "");
  EXPECT_TRUE(Active("Canvas/shopPanel")) << "the offer leads to the shop";
  EXPECT_FALSE(Active("Canvas/garagePanel"));
}

// The stat bars rank each bike within the garage's range.
TEST(GarageStatBars, ShareOfTheGaragesRange) {
  const std::vector<BikeStats> bikes = {{10, 0.2f, 1.0f, 200}, {20, 0.3f, 1.0f, 250}, {15, 0.4f, 1.0f, 225}};
  const auto share = GarageStats::Shares(bikes);
  ASSERT_EQ(share.size(), 3u);
  EXPECT_FLOAT_EQ(share[0][0], 0.25f) << "the slowest shows a stub";
  EXPECT_FLOAT_EQ(share[1][0], 1.0f) << "the fastest a full bar";
  EXPECT_FLOAT_EQ(share[2][0], 0.625f);
  EXPECT_FLOAT_EQ(share[2][1], 1.0f);
  EXPECT_FLOAT_EQ(share[0][2], 1.0f) << "all equal: all full";
  EXPECT_FLOAT_EQ(share[1][3], 1.0f);
}

TEST_F(Garage, RiderPurchaseSendsTheBalanceThenTheRider) {
  BootWith(1000);
  ASSERT_EQ(Open(), "");
  ASSERT_EQ(Press(std::string(kRiders) + "sagOkAdamBtn", 2), "");
  ASSERT_EQ(Press(std::string(kRiders) + "adamCoinDegerObje/adamSatinAl"), "");
  EXPECT_EQ(cloud->sent, (std::vector<std::string>{"coin=900", "adam3"}));
  EXPECT_EQ(store->secilenAdam, 2);
  EXPECT_EQ(Pref(prefkeys::kSecilenAdamInt), 2);
}

// Two presses before the next frame hides the price pay for one bike.
TEST_F(Garage, SecondBuyPressOfTheSameFrameTakesNothing) {
  BootWith(1000);
  mtrSecMenu& bikes = Get<mtrSecMenu>("garageMenu");
  ASSERT_EQ(Open(), "");
  bikes.sagOkMtr();
  bikes.sagOkMtr();
  bikes.mtrSatinAl();
  bikes.mtrSatinAl();
  Frames(1);
  EXPECT_EQ(store->coin, 800);
  EXPECT_EQ(cloud->sent, (std::vector<std::string>{"coin=800", "motor3"}));
}

TEST_F(Garage, BrowsingPastBikesNotOwnedChoosesTheNextOwnedOne) {
  BootWith(0);
  store->alinanMotor[3] = 1;
  ASSERT_EQ(Open(), "");
  ASSERT_EQ(Press(std::string(kBikes) + "sagOkMtrBtn", 2), "");
  EXPECT_EQ(store->secilenMotor, 0);
  EXPECT_EQ(Pref(prefkeys::kSecilenMotorInt), -1);
  mtrSecMenu& bikes = Get<mtrSecMenu>("garageMenu");
  bikes.sagOkMtr();
  Frames(1);
  EXPECT_EQ(store->secilenMotor, 3) << "chosen on the frame it is shown";
  EXPECT_EQ(Pref(prefkeys::kSecilenMotorInt), 3);
  EXPECT_FALSE(Active(std::string(kBikes) + "motorCoinDegerObje"));
  EXPECT_EQ(Below(std::string(kBikes) + "motorIsimTxt").GetComponent<Text>()->text.empty(), false);
}

TEST_F(Garage, LeavingOnABikeNotOwnedKeepsTheLastOwnedChoice) {
  BootWith(0);
  store->alinanMotor[2] = 1;
  ASSERT_EQ(Open(), "");
  ASSERT_EQ(Press(std::string(kBikes) + "sagOkMtrBtn", 3), "");  // 1, 2 (owned), 3
  EXPECT_EQ(store->secilenMotor, 2);
  ASSERT_EQ(Script("key escape\nwait 3\n"), "") << "the keyboard's back leaves the garage";
  EXPECT_EQ(store->motorIndexMenu, 2);
  EXPECT_EQ(store->secilenMotor, 2);
  EXPECT_FALSE(Active("Canvas/garagePanel"));
  const mainMenuMotorlar& shown = Get<mainMenuMotorlar>("menuBikeStand");
  EXPECT_EQ(shown.motor, 2);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(shown.motorlar[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
}

// Each side's arrows as the player leaves them, whatever was pressed.
TEST_F(Garage, ArrowsHideAtTheEndsOfEachSide) {
  BootWith(0);
  ASSERT_EQ(Open(), "");
  mtrSecMenu& bikes = Get<mtrSecMenu>("garageMenu");
  adamSecMenu& riders = Get<adamSecMenu>("garageMenu");
  const struct {
    std::function<void()> right, left;
    const int* index;
    std::string path, rightArrow, leftArrow;
    int last;
  } sides[] = {
      {[&] { bikes.sagOkMtr(); }, [&] { bikes.solOkMtr(); }, &store->motorIndexMenu, kBikes, "sagOkMtrBtn",
       "solOkMtrBtn", 10},
      {[&] { riders.sagOkAdam(); }, [&] { riders.solOkAdam(); }, &store->adamIndexMenu, kRiders,
       "sagOkAdamBtn", "solOkAdamBtn", 7},
  };
  for (const auto& s : sides) {
    EXPECT_TRUE(Active(s.path + s.rightArrow));
    EXPECT_FALSE(Active(s.path + s.leftArrow));
    for (int i = 0; i < s.last + 3; ++i) s.right();  // presses past the end stay on it
    EXPECT_EQ(*s.index, s.last);
    Frames(1);
    EXPECT_FALSE(Active(s.path + s.rightArrow)) << s.path;
    EXPECT_TRUE(Active(s.path + s.leftArrow));
    s.left();
    Frames(1);
    EXPECT_TRUE(Active(s.path + s.rightArrow));
    for (int i = 0; i < s.last + 3; ++i) s.left();
    EXPECT_EQ(*s.index, 0);
    Frames(1);
    EXPECT_FALSE(Active(s.path + s.leftArrow)) << s.path;
  }
}

// A damaged preferences file names bike 42 and rider -3.
TEST_F(Garage, ChoiceOutsideTheTablesFallsBackToTheFirstEntries) {
  engine->prefs().SetInt(prefkeys::kSecilenMotorInt, 42);
  engine->prefs().SetInt(prefkeys::kSecilenAdamInt, -3);
  Boot();
  ASSERT_EQ(Open(), "");
  Frames(2);
  EXPECT_EQ(store->secilenMotor, 0);
  EXPECT_EQ(store->secilenAdam, 0);
  EXPECT_EQ(Pref(prefkeys::kSecilenMotorInt), 0);
  EXPECT_EQ(Pref(prefkeys::kSecilenAdamInt), 0);
  EXPECT_EQ(Get<mainMenuMotorlar>("menuBikeStand").motor, 0);
}

TEST_F(Garage, MenuCameraStandsAtTheGarageWhileItIsOpen) {
  BootWith(0);
  Transform& cam = engine->FindObjectOfType<UIManager>()->MenuCam->transform();
  const Vec3 start = cam.position();
  const Transform& garagePose = *Get<camera_rotation>("Main Camera").camPos1;
  EXPECT_GT(glm::length(garagePose.position() - start), 10.0f);
  Get<garageMenu>("garageMenu").garageMenuEnable();
  Frames(1);
  EXPECT_EQ(cam.position(), garagePose.position()) << "the same frame";
  EXPECT_GT(std::abs(glm::dot(cam.rotation(), garagePose.rotation())), 0.99999f);
  // The rider and bike tabs keep the models in view.
  for (const char* tab : {"motorSecMenuEnable", "adamSecMenuEnable"}) {
    Get<garageMenu>("garageMenu").Call(tab);
    Frames(1);
    EXPECT_EQ(cam.position(), garagePose.position()) << tab;
  }
  Get<garageMenu>("garageMenu").garageMenuEnable();
  Get<garageMenu>("garageMenu").garageMenuDisable();
  Frames(1);
  EXPECT_EQ(cam.position(), start);
}

// The shown bike and rider, drawn from the garage camera, lie in the band
// between the title bar and the choice panels on every screen shape (the
// menu canvas is 1080 units high at all of them), the smallest bike and
// the largest alike. The models' boxes are checked, a little larger than
// what is drawn.
TEST_F(Garage, TheModelsShowBetweenTheTitleBarAndThePanelsAtEveryShape) {
  constexpr float kHelmetRadius = 0.16f;  // metres round the head bone
  BootWith(0);
  ASSERT_EQ(Open(), "");
  Frames(1);
  const Camera& camera = *engine->FindObjectOfType<UIManager>()->MenuCam;
  const GameObject& stand = Named("garageStand");
  const struct {
    const char* name;
    int width, height;
  } shapes[] = {{"19.5:9", 2340, 1080}, {"20:9", 2400, 1080}, {"16:9", 1920, 1080}, {"4:3", 1440, 1080}};
  for (int bike : {0, 10}) {
    store->motorIndexMenu = bike;
    Frames(1);
    Bounds box = Bounds::Empty();
    int shown = 0;
    for (Renderer* r : stand.GetComponentsInChildren<Renderer>()) {
      if (!r->isActiveAndEnabled()) continue;
      ++shown;
      // A skinned part's own box is the wide one round its bones' reach: its
      // bones instead, each with the helmet's radius round it.
      if (const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
        for (const Ref<Transform>& bone : skin->bones)
          if (bone) {
            box.Encapsulate(bone->position() - Vec3(kHelmetRadius));
            box.Encapsulate(bone->position() + Vec3(kHelmetRadius));
          }
        continue;
      }
      const Bounds b = r->worldBounds();
      box.Encapsulate(b.min);
      box.Encapsulate(b.max);
    }
    ASSERT_GT(shown, 10) << "a bike and a rider";
    for (const auto& shape : shapes) {
      SCOPED_TRACE(Str(shape.name, ", bike ", bike));
      const Screen screen{shape.width, shape.height};
      float low = 1e9f, high = -1e9f;
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                     (corner & 4) ? box.max.z : box.min.z);
        const float y = camera.WorldToViewportPoint(p, screen).y * 1080.0f;  // canvas units up
        low = std::min(low, y);
        high = std::max(high, y);
      }
      EXPECT_GE(low, kGaragePanelsTop);
      EXPECT_LE(high, 1080.0f - kGarageBarHeight);
    }
  }
}

}  // namespace
}  // namespace moto::test
