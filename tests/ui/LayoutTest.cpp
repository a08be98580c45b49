// Rectangles of anchored elements at several screen sizes, against corners
// worked out by hand from the reference canvas (1920 x 1080).
#include <cmath>

#include "UiFixture.h"

namespace moto::test {
namespace {

struct LayoutCase {
  const char* what;
  int screenW, screenH;
  float match;  // 0 width, 1 height
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Vec2 wantMin, wantMax;  // canvas units
};

class Layout : public UiFixture {};

TEST_F(Layout, AnchoredRectanglesAtSeveralScreens) {
  // 1024 x 768 blending width and height: scale = sqrt(1024/1920 * 768/1080)
  // = 0.615838, canvas = 1662.78 x 1247.08.
  const LayoutCase cases[] = {
      // a race-screen position from the bottom-left corner, centred pivot
      {"16:9 bottom-left",
       1280,
       720,
       0.5f,
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {1550, 280},
       {200, 100},
       {1450, 230},
       {1650, 330}},
      // the same on a 4:3 tablet: a bottom-left anchor does not move
      {"4:3 bottom-left",
       1024,
       768,
       0.0f,
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {1550, 280},
       {200, 100},
       {1450, 230},
       {1650, 330}},
      // top-right anchor, width fitted: the canvas is 1920 x 1440
      {"4:3 top-right, width",
       1024,
       768,
       0.0f,
       {1, 1},
       {1, 1},
       {1, 1},
       {-100, -50},
       {200, 100},
       {1620, 1290},
       {1820, 1390}},
      // top-right anchor, height fitted: the canvas is 1440 x 1080
      {"4:3 top-right, height",
       1024,
       768,
       1.0f,
       {1, 1},
       {1, 1},
       {1, 1},
       {-100, -50},
       {200, 100},
       {1140, 930},
       {1340, 1030}},
      // stretched with 20-unit margins, blended scale
      {"4:3 stretched",
       1024,
       768,
       0.5f,
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {20, 20},
       {1642.78f, 1227.08f}},
      // "Down" moved out of view at (-1000, 116) from a bottom-right anchor
      {"16:9 out of view",
       1920,
       1080,
       0.5f,
       {1, 0},
       {1, 0},
       {0.5f, 0.5f},
       {-1000, 116},
       {130, 130},
       {855, 51},
       {985, 181}},
      // centre anchor with a top-centre pivot, half-width strip
      {"16:9 centre strip",
       1280,
       720,
       0.5f,
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       {0.5f, 1},
       {0, 100},
       {0, 60},
       {480, 580},
       {1440, 640}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine.screen().width = c.screenW;
    engine.screen().height = c.screenH;
    canvas->settings.matchWidthOrHeight = c.match;
    RectTransform& rt = Rect("element", {0, 0}, {0, 0});
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    ui.LayoutAll();
    EXPECT_NEAR(rt.canvasRect().min.x, c.wantMin.x, 0.02f);
    EXPECT_NEAR(rt.canvasRect().min.y, c.wantMin.y, 0.02f);
    EXPECT_NEAR(rt.canvasRect().max.x, c.wantMax.x, 0.02f);
    EXPECT_NEAR(rt.canvasRect().max.y, c.wantMax.y, 0.02f);
    engine.Destroy(rt.gameObject());
  }
}

TEST_F(Layout, ScaleAppliesAboutThePivotAndReachesChildren) {
  engine.screen().width = 1920;
  engine.screen().height = 1080;
  RectTransform& parent = Rect("panel", {0, 0}, {400, 200});
  parent.anchorMin = parent.anchorMax = parent.pivot = Vec2(0.5f);
  parent.anchoredPosition = Vec2(0.0f);
  parent.SetLocalScale(Vec3(2, 2, 1));
  RectTransform& child = Rect("icon", {10, 20}, {50, 50}, &parent.gameObject());
  ui.LayoutAll();
  // The panel spans 760..1160 x 440..640 unscaled; doubled about its centre.
  EXPECT_EQ(parent.canvasRect().min, Vec2(560, 340));
  EXPECT_EQ(parent.canvasRect().max, Vec2(1360, 740));
  // The child sits 10, 20 in from the panel's corner, in the panel's units.
  EXPECT_EQ(child.canvasRect().min, Vec2(580, 380));
  EXPECT_EQ(child.canvasRect().max, Vec2(680, 480));
}

TEST_F(Layout, CanvasPixelsFlipToTopLeftOrigin) {
  engine.screen().width = 1280;
  engine.screen().height = 720;
  RectTransform& rt = Rect("label", {60, 900}, {1100, 70});
  ui.LayoutAll();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f / 3.0f);
  const Vec2 topLeft = canvas->CanvasToScreen(Vec2(rt.canvasRect().min.x, rt.canvasRect().max.y));
  EXPECT_NEAR(topLeft.x, 40.0f, 1e-3f);
  EXPECT_NEAR(topLeft.y, 720.0f - 970.0f * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(canvas->ScreenToCanvas(topLeft).y, 970.0f, 1e-3f);
}

}  // namespace
}  // namespace moto::test
