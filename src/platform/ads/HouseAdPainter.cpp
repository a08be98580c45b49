/*
 * Builds a house ad from flat coloured quads, laid down back to front so that later shapes cover
 * earlier ones. Draw rejects unusable input, then adds the backdrop, title band, scene, badge,
 * close button, video bar and texts in that order. Pen turns bars, rings and discs into overlay
 * quads, and Placement maps the bike's own units to pixels. Nothing is remembered between frames:
 * motion comes from the view's seconds and videoProgress, so the same view and screen size give
 * the same shapes.
 */
#include "platform/ads/HouseAdPainter.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Sections: shape pen | the bike | the scenes | frame of the panel | Draw

namespace {

constexpr float kTau = 2.0f * kPi;

// Scales brightness and leaves alpha alone. Factors above 1 brighten, capped at 1 per channel;
// there is no lower cap, so f must not be negative.
Color Shade(const Color& c, float f) {
  return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}
// Blends alpha as well as colour. t is not clamped: 0 gives a, 1 gives b, and 0.4 takes a channel
// from 1.0 towards 0.5 as far as 0.8.
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Alpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.08f, 0.08f, 0.09f, 1};
const Color kSteel{0.16f, 0.16f, 0.18f, 1};
const Color kChrome{0.74f, 0.76f, 0.8f, 1};

// --- shape pen --------------------------------------------------------------------

// Untextured shapes out of the overlay's quads: a quad's corners may be
// moved anywhere once added, which gives slanted bars, rings and discs.
class Pen {
 public:
  explicit Pen(OverlayDrawList& list) : list_(list) {}

  void Rect(const Vec2& min, const Vec2& max, const Color& c) {
    list_.AddQuad(min, max, Vec2(0), Vec2(0), c);
  }
  // Corners in order around the shape; p0, p1 take `top`, p2, p3 `bottom`.
  void Quad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color& top,
            const Color& bottom) {
    // The two corners passed here are only provisional, since all four positions are overwritten
    // below. What matters is that AddQuad appends exactly four vertices, because the patching
    // takes the last four in the list.
    list_.AddQuad(p0, p2, Vec2(0), Vec2(0), top);
    // Valid only until the next quad is added, as a growing vector may move its vertices; fetch it
    // anew each time.
    OverlayVertex* v = &list_.vertices[list_.vertices.size() - 4];
    v[0].position = p0;
    v[1].position = p1;
    v[2].position = p2;
    v[3].position = p3;
    v[2].color = bottom;
    v[3].color = bottom;
  }
  void Quad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color& c) {
    Quad(p0, p1, p2, p3, c, c);
  }
  void Bar(const Vec2& a, const Vec2& b, float width, const Color& c) {
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding ends have no direction, and the division by length below would fail.
    if (length <= 0.0f) return;
    // The perpendicular, scaled to half the width. From (0,0) to (10,0) with width 4, d is (10,0)
    // and n is (0,10) * 0.2 = (0,2), so the bar covers y from -2 to 2.
    const Vec2 n = Vec2(-d.y, d.x) * (0.5f * width / length);
    Quad(a + n, b + n, b - n, a - n, c);
  }
  // Screen angles: 0 points right, positive turns clockwise (y is down).
  void Ring(const Vec2& centre, float inner, float outer, const Color& c, float from = 0.0f,
            float sweep = kTau, int segments = 24) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = from + sweep * float(i) / float(segments);
      // Computed just as the next segment computes its a0, so neighbours share an edge exactly and
      // leave no crack.
      const float a1 = from + sweep * float(i + 1) / float(segments);
      const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
      Quad(centre + d0 * outer, centre + d1 * outer, centre + d1 * inner, centre + d0 * inner, c);
    }
  }
  void Disc(const Vec2& centre, float radius, const Color& c, int segments = 20) {
    // With an inner radius of 0 two corners of each quad meet at the centre, which makes the disc
    // a fan of triangles.
    Ring(centre, 0.0f, radius, c, 0.0f, kTau, segments);
  }

 private:
  OverlayDrawList& list_;
};

// --- the bike ------------------------------------------------------------------------

// Bike drawings are made in wheel radii with y up and the ground at 0; this
// puts them on the screen, pitched nose-up by `pitch` radians.
struct Placement {
  Vec2 origin{0.0f};
  float scale = 1.0f;  // pixels per wheel radius
  float pitch = 0.0f;
  Vec2 operator()(float x, float y) const {
    const float c = std::cos(pitch), s = std::sin(pitch);
    // Rotates about the ground point midway between the wheels, then negates y because the
    // screen's y runs down. With origin (100,200), scale 10 and no pitch, (2,1) lands on
    // (120,190).
    return origin + Vec2(x * c - y * s, -(x * s + y * c)) * scale;
  }
};

// A growing spin turns the wheel clockwise on the screen, which is forwards for a bike facing
// right. The tread lugs reach 1.07 radii, so they dip slightly below the ground line.
void DrawWheel(Pen& pen, const Placement& at, float x, float spin) {
  const Vec2 centre = at(x, 1.0f);
  const float r = at.scale;
  pen.Ring(centre, 0.70f * r, 1.0f * r, kInk, 0.0f, kTau, 28);
  for (int i = 0; i < 14; ++i) {  // knobbly tread
    const float a = spin + kTau * float(i) / 14.0f;
    const Vec2 d(std::cos(a), std::sin(a));
    pen.Bar(centre + d * (0.95f * r), centre + d * (1.07f * r), 0.13f * r, kInk);
  }
  pen.Ring(centre, 0.62f * r, 0.70f * r, kChrome, 0.0f, kTau, 28);
  for (int i = 0; i < 8; ++i) {
    const float a = spin + kTau * float(i) / 8.0f;
    const Vec2 d(std::cos(a), std::sin(a));
    pen.Bar(centre + d * (0.12f * r), centre + d * (0.63f * r), 0.035f * r, Shade(kChrome, 0.8f));
  }
  // Drawn last to hide the inner ends of the spokes, which start at 0.12 radii, inside the hub's
  // 0.17.
  pen.Disc(centre, 0.17f * r, kSteel);
}

// A dirt bike seen from its right side, nose to the right.
void DrawBike(Pen& pen, const Placement& at, const Color& body, float spin) {
  auto P = [&](float x, float y) { return at(x, y); };
  auto bar = [&](float x0, float y0, float x1, float y1, float w, const Color& c) {
    pen.Bar(P(x0, y0), P(x1, y1), w * at.scale, c);
  };
  auto quad = [&](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                  const Color& c) { pen.Quad(P(x0, y0), P(x1, y1), P(x2, y2), P(x3, y3), c); };
  // Wheels come first so that the frame and bodywork overlap them. The axles at x = -2.1 and 2.1,
  // y = 1, are repeated as end points of the swingarm and the fork bars; move them together.
  DrawWheel(pen, at, -2.1f, spin);
  DrawWheel(pen, at, 2.1f, spin);
  bar(-2.1f, 1.0f, -0.35f, 1.45f, 0.28f, kSteel);                                      // swingarm
  bar(-0.9f, 1.35f, -0.55f, 2.3f, 0.2f, Shade(body, 0.8f));                            // rear shock
  bar(0.75f, 1.8f, -0.5f, 1.98f, 0.14f, kChrome);                                      // header pipe
  bar(-0.6f, 2.02f, -2.15f, 2.42f, 0.34f, Shade(kChrome, 0.9f));                       // silencer
  bar(1.3f, 2.75f, 0.55f, 1.25f, 0.2f, kSteel);                                        // down tube
  bar(1.3f, 2.85f, -0.35f, 2.25f, 0.2f, kSteel);                                       // top tube
  bar(-0.35f, 2.25f, -0.35f, 1.3f, 0.2f, kSteel);                                      // frame rear
  quad(-0.3f, 2.0f, 0.75f, 2.1f, 0.85f, 1.15f, -0.25f, 1.05f, Shade(kChrome, 0.55f));  // engine
  for (int i = 0; i < 3; ++i)
    bar(0.0f, 1.75f - 0.2f * float(i), 0.7f, 1.82f - 0.2f * float(i), 0.06f, kSteel);
  quad(-2.0f, 2.6f, -0.4f, 2.6f, -0.55f, 1.95f, -1.5f, 2.05f, body);   // side panel
  quad(-3.05f, 2.85f, -1.9f, 2.62f, -1.9f, 2.5f, -3.0f, 2.72f, body);  // rear fender
  quad(-2.0f, 2.78f, 0.2f, 2.72f, 0.25f, 2.55f, -1.95f, 2.6f, kInk);   // seat
  quad(0.0f, 2.72f, 1.15f, 3.0f, 1.3f, 2.35f, 0.15f, 2.2f, body);      // tank and shroud
  bar(2.1f, 1.0f, 1.35f, 3.05f, 0.24f, kChrome);                       // fork
  bar(2.1f, 1.0f, 1.78f, 1.9f, 0.32f, Shade(kChrome, 0.7f));           // fork leg
  quad(1.6f, 2.45f, 2.95f, 2.3f, 2.95f, 2.2f, 1.65f, 2.3f, body);      // front fender
  quad(1.2f, 3.2f, 1.5f, 3.0f, 1.4f, 2.5f, 1.15f, 2.6f, kWhite);       // number plate
  bar(1.3f, 3.05f, 1.22f, 3.45f, 0.12f, kInk);                         // riser
  bar(1.0f, 3.52f, 1.48f, 3.42f, 0.12f, kInk);                         // handlebar
}

// --- the scenes ----------------------------------------------------------------------

void DrawBikeScene(Pen& pen, float w, float h, const HouseAdView& v) {
  const HouseAdCreative& c = *v.creative;
  const float ground = 0.8f * h;
  pen.Rect({0.0f, ground}, {w, ground + 0.035f * h}, Alpha(kInk, 0.55f));
  // A video carries the bike from 0.22w to 0.78w as it plays, so the ride doubles as a progress
  // display; an interstitial keeps it in the middle.
  const float x = v.video ? 0.22f * w + 0.56f * w * v.videoProgress : 0.5f * w;
  for (int i = 0; i < 4; ++i) {  // speed lines trailing the bike
    const float y = ground - (0.1f + 0.07f * float(i)) * h;
    // Each line repeats about every 1.67 s (1 / 0.6), and the 0.23 offsets keep the four out of
    // step. Its tail slides from 0.3h to 0.55h behind the bike's centre, while its front stays at
    // 0.28h, just behind the rear tyre.
    const float drift = std::fmod(v.seconds * 0.6f + 0.23f * float(i), 1.0f);
    const float tail = x - (0.3f + 0.25f * drift) * h;
    pen.Bar({tail, y}, {x - 0.28f * h, y}, 0.012f * h, Alpha(c.accent, 0.55f));
  }
  const Placement at{{x, ground}, 0.085f * h, 0.03f * std::sin(v.seconds * 2.0f)};
  DrawBike(pen, at, c.accent, v.seconds * 9.0f);
}

// Hills, a kicker and a landing, and a bike in the air over the gap.
float TrackHeight(float x, float w, float h) {
  const float u = x / w;
  // The result is a screen y, so subtracting raises the ground. At u = 0.25 the sine is zero and
  // the kicker adds 0.16h * 0.05 / 0.18, about 0.044h, giving roughly 0.756h. Between 0.38 and
  // 0.62 neither ramp applies, which leaves the gap.
  float y = 0.8f * h - 0.03f * h * std::sin(u * kTau * 2.0f);
  if (u > 0.2f && u < 0.38f) y -= 0.16f * h * (u - 0.2f) / 0.18f;              // kicker up to its lip
  if (u >= 0.62f && u < 0.86f) y -= 0.12f * h * (1.0f - (u - 0.62f) / 0.24f);  // landing slope
  return y;
}

// Layers run from far to near: disc, hills, track, bike, flag. Hills and track both reach down to
// the screen's bottom edge, so the opaque dirt covers the lower hills without any clipping.
void DrawLevelScene(Pen& pen, float w, float h, const HouseAdView& v) {
  const HouseAdCreative& c = *v.creative;
  pen.Disc({0.8f * w, 0.4f * h}, 0.09f * h, Alpha(c.accent, 0.85f), 28);
  const int strips = 48;
  for (int i = 0; i < strips; ++i) {  // far hills
    const float x0 = w * float(i) / strips, x1 = w * float(i + 1) / strips;
    auto far = [&](float x) { return 0.62f * h + 0.05f * h * std::sin(x / w * kTau * 1.3f + 0.4f); };
    pen.Quad({x0, far(x0)}, {x1, far(x1)}, {x1, h}, {x0, h}, Shade(c.backdrop, 0.7f),
             Shade(c.backdrop, 0.5f));
  }
  const Color dirt{0.46f, 0.31f, 0.18f, 1}, grass{0.3f, 0.55f, 0.2f, 1};
  for (int i = 0; i < strips; ++i) {  // the track: a dirt bank with a grass edge
    const float x0 = w * float(i) / strips, x1 = w * float(i + 1) / strips;
    // Heights are sampled only at strip edges, so the sheer drop behind the kicker's lip becomes a
    // steep slope one strip wide, from 0.375w to about 0.396w.
    const Vec2 a{x0, TrackHeight(x0, w, h)}, b{x1, TrackHeight(x1, w, h)};
    pen.Quad(a, b, {x1, h}, {x0, h}, dirt, Shade(dirt, 0.6f));
    pen.Bar(a, b, 0.012f * h, grass);
  }
  // The jump, lip to landing: a video flies it once over its length, an
  // interstitial loops it every 2.5 s.
  const float p = v.video ? v.videoProgress : std::fmod(v.seconds / 2.5f, 1.0f);
  const float x = w * (0.36f + 0.28f * p);
  // A parabola for the point under the wheels: 0.64h at take-off, 0.44h at p = 0.5, 0.68h at
  // landing. The bike stands about 0.18h tall here, so at its peak it ends just below the title
  // band; a higher arc would run into it.
  const float y = h * (0.64f + 0.04f * p - 0.88f * p * (1.0f - p));
  // Pitch falls steadily from 0.35 (nose up) at the lip to -0.25 (nose down) at the landing.
  DrawBike(pen, Placement{{x, y}, 0.05f * h, 0.35f - 0.6f * p}, c.accent, v.seconds * 12.0f);
  const Vec2 foot{0.9f * w, TrackHeight(0.9f * w, w, h)};
  const float cell = 0.018f * h;
  pen.Bar(foot, foot - Vec2(0.0f, 0.2f * h), 0.006f * h, kWhite);
  for (int row = 0; row < 3; ++row)  // chequered flag
    for (int col = 0; col < 4; ++col) {
      // Cells hang from the top of the pole, 0.2h above its foot, and extend to the right.
      const Vec2 min = foot + Vec2(float(col) * cell, -0.2f * h + float(row) * cell);
      pen.Rect(min, min + Vec2(cell), (row + col) % 2 ? kInk : kWhite);
    }
}

// --- frame of the panel -----------------------------------------------------------------

void DrawBackdrop(Pen& pen, float w, float h, const HouseAdView& v) {
  const Color& c = v.creative->backdrop;
  // Alpha is forced to 1 so the panel hides the game even if the creative's backdrop colour is
  // translucent.
  pen.Quad({0, 0}, {w, 0}, {w, h}, {0, h}, Alpha(c, 1.0f), Alpha(Shade(c, 0.45f), 1.0f));
  const float period = 0.35f * h, slant = 0.5f * h;
  // Wrapping at one period is invisible because each stripe then stands where its neighbour stood.
  // The loop starts a slant and a period left of the screen, so no gap opens at that edge. It
  // needs the positive height that Draw guarantees: a negative one would make the step run
  // leftwards.
  const float drift = std::fmod(v.seconds * 0.04f * h, period);
  for (float x = -slant - period + drift; x < w + period; x += period)
    pen.Quad({x + slant, 0}, {x + slant + 0.12f * h, 0}, {x + 0.12f * h, h}, {x, h}, Alpha(kWhite, 0.05f));
}

// Expects a square r, as the radius comes from its width alone. Videos arrive with readiness 1,
// because the panel's View fills it in only for interstitials, so they show the full cross at
// once.
void DrawCloseButton(Pen& pen, const HouseAdRect& r, float readiness) {
  const Vec2 centre = (r.min + r.max) * 0.5f;
  const float radius = 0.5f * (r.max.x - r.min.x);
  pen.Disc(centre, radius, Alpha(kInk, 0.6f), 24);
  if (readiness < 1.0f)
    pen.Ring(centre, 0.8f * radius, 0.95f * radius, kWhite, -0.5f * kPi, readiness * kTau, 24);
  // The ring above starts at the top and grows clockwise, reaching the right-hand side at
  // readiness 0.25. It disappears at 1, when the cross turns fully white.
  const Color cross = readiness < 1.0f ? Alpha(kWhite, 0.35f) : kWhite;
  const float arm = 0.38f * radius;
  pen.Bar(centre - Vec2(arm), centre + Vec2(arm), 0.16f * radius, cross);
  pen.Bar(centre + Vec2(-arm, arm), centre + Vec2(arm, -arm), 0.16f * radius, cross);
}

void DrawVideoBar(Pen& pen, float w, float h, const HouseAdView& v) {
  const Vec2 min{0.05f * w, 0.95f * h}, max{0.95f * w, 0.962f * h};
  pen.Rect(min, max, Alpha(kInk, 0.45f));
  pen.Rect(min, {min.x + (max.x - min.x) * v.videoProgress, max.y}, v.creative->accent);
  if (!v.rewardEarned) return;
  // Covers from the title band's lower edge to just above the progress bar, leaving both undimmed.
  // The coin follows it, and DrawTexts runs later still, so neither is darkened.
  pen.Rect({0.0f, 0.256f * h}, {w, 0.94f * h}, Alpha(kInk, 0.5f));  // the end card dims the scene
  const Vec2 coin{0.5f * w, 0.45f * h};
  pen.Disc(coin, 0.075f * h, {0.98f, 0.78f, 0.16f, 1}, 28);
  pen.Ring(coin, 0.055f * h, 0.065f * h, {0.85f, 0.6f, 0.1f, 1}, 0.0f, kTau, 28);
}

void DrawTexts(OverlayDrawList& list, float w, float h, const HouseAdView& v,
               const HouseAdTextPainter& text) {
  // Calling an empty std::function would throw, so a panel without a text hook stops here.
  if (!text) return;
  const HouseAdCreative& c = *v.creative;
  text(list, {c.title, {0.5f * w, 0.17f * h}, 0.085f * h, kWhite});
  text(list, {c.subtitle, {0.5f * w, 0.895f * h}, 0.05f * h, Mix(kWhite, c.accent, 0.4f)});
  const char* badge = v.video ? (v.testAd ? "TEST REWARDED" : "REWARDED") : (v.testAd ? "TEST AD" : "AD");
  // Centre of the badge rectangle that Draw fills, 0.03h to 0.25h across and 0.03h to 0.075h down;
  // change the two together.
  text(list, {badge, {0.03f * h + 0.11f * h, 0.0525f * h}, 0.03f * h, kInk});
  if (v.rewardEarned) text(list, {"Reward earned", {0.5f * w, 0.6f * h}, 0.06f * h, kWhite});
}

}  // namespace

// --- Draw ---------------------------------------------------------------------------

HouseAdRect HouseAdPainter::CloseButton(int width, int height) {
  // Both values follow the height only. On a 1600 by 1000 screen the size is 85 and the margin 30,
  // so the button spans (1485,30) to (1570,115).
  const float size = 0.085f * float(height), margin = 0.03f * float(height);
  return {{float(width) - margin - size, margin}, {float(width) - margin, margin + size}};
}

void HouseAdPainter::Draw(OverlayDrawList& list, int width, int height, const HouseAdView& view,
                          const HouseAdTextPainter& text) {
  // The helpers below dereference the creative and rely on a positive size without checking again.
  if (!view.creative || width <= 0 || height <= 0) return;
  Pen pen(list);
  const float w = float(width), h = float(height);
  DrawBackdrop(pen, w, h, view);
  pen.Rect({0.0f, 0.09f * h}, {w, 0.25f * h}, Alpha(kInk, 0.3f));  // title band
  pen.Rect({0.0f, 0.25f * h}, {w, 0.256f * h}, view.creative->accent);
  if (view.creative->subject == HouseAdCreative::Subject::Bike)
    DrawBikeScene(pen, w, h, view);
  else
    DrawLevelScene(pen, w, h, view);
  pen.Rect({0.03f * h, 0.03f * h}, {0.25f * h, 0.075f * h}, view.creative->accent);  // badge
  // Must come after the title band, which starts at 0.09h and would otherwise tint the button's
  // lower part, as that reaches 0.115h.
  DrawCloseButton(pen, CloseButton(width, height), view.closeReadiness);
  if (view.video) DrawVideoBar(pen, w, h, view);
  // Texts go last, on top of the badge, the bands and the end card's dimming.
  DrawTexts(list, w, h, view, text);
}

}  // namespace moto
