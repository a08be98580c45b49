#include "scenes/level/TrackShape.h"

#include <algorithm>
#include <cmath>

namespace moto {

namespace {

// Centripetal Catmull-Rom through p1..p2 (no cusps or self-loops on sharp
// corners, unlike the uniform kind).
Vec2 CatmullRom(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
  auto knot = [](const Vec2& a, const Vec2& b) { return std::sqrt(std::max(glm::length(b - a), 1e-3f)); };
  const float t0 = 0.0f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float u = t1 + (t2 - t1) * t;
  const Vec2 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
  const Vec2 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
  const Vec2 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
  const Vec2 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
  const Vec2 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
  return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

float SmoothStep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void TrackShape::SampleCurve() {
  const auto& p = settings_.points;
  const int n = static_cast<int>(p.size());
  auto point = [&](int i) {
    if (settings_.closed) return p[static_cast<std::size_t>(((i % n) + n) % n)];
    return p[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
  };
  // A dense polyline first, then resampled at equal arc length.
  std::vector<Vec2> dense;
  const int segments = settings_.closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const float len = glm::length(point(i + 1) - point(i));
    const int steps = std::max(4, static_cast<int>(len / 0.25f));
    for (int k = 0; k < steps; ++k)
      dense.push_back(
          CatmullRom(point(i - 1), point(i), point(i + 1), point(i + 2), float(k) / float(steps)));
  }
  dense.push_back(settings_.closed ? point(0) : point(n - 1));

  std::vector<float> cumulative(dense.size(), 0.0f);
  for (std::size_t i = 1; i < dense.size(); ++i)
    cumulative[i] = cumulative[i - 1] + glm::length(dense[i] - dense[i - 1]);
  length_ = cumulative.back();
  const int count = std::max(2, static_cast<int>(length_ / kSampleStep) + 1);
  samples_.resize(static_cast<std::size_t>(count));
  std::size_t j = 0;
  for (int i = 0; i < count; ++i) {
    const float s = std::min(length_, float(i) * kSampleStep);
    while (j + 1 < dense.size() && cumulative[j + 1] < s) ++j;
    const std::size_t k = std::min(j + 1, dense.size() - 1);
    const float segment = cumulative[k] - cumulative[j];
    const float f = segment > 1e-6f ? (s - cumulative[j]) / segment : 0.0f;
    samples_[static_cast<std::size_t>(i)].xz = dense[j] + (dense[k] - dense[j]) * f;
    samples_[static_cast<std::size_t>(i)].s = s;
  }
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const std::size_t prev = i == 0 ? (settings_.closed ? samples_.size() - 2 : 0) : i - 1;
    const std::size_t next = i + 1 == samples_.size() ? (settings_.closed ? 1 : i) : i + 1;
    const Vec2 d = samples_[next].xz - samples_[prev].xz;
    samples_[i].tangent = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec2(0.0f, 1.0f);
  }
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const std::size_t prev = i == 0 ? (settings_.closed ? samples_.size() - 2 : 0) : i - 1;
    const std::size_t next = i + 1 == samples_.size() ? (settings_.closed ? 1 : i) : i + 1;
    const Vec2 a = samples_[prev].tangent, b = samples_[next].tangent;
    // Turning right (towards +x when heading +z) is a clockwise turn seen from above.
    const float cross = a.y * b.x - a.x * b.y;
    const float ds = float(next - prev) * kSampleStep;
    samples_[i].curvature = ds > 0.0f ? std::asin(std::clamp(cross, -1.0f, 1.0f)) / ds : 0.0f;
  }
}

// The ground line follows the terrain, averaged over `smoothing` metres and
// limited to `maxGrade`, then sunk a little so the track reads as worn in.
void TrackShape::ShapeGroundLine() {
  const int n = static_cast<int>(samples_.size());
  const int half = static_cast<int>(settings_.smoothing / kSampleStep / 2.0f);
  std::vector<float> raw(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) raw[static_cast<std::size_t>(i)] = samples_[static_cast<std::size_t>(i)].height;
  auto rawAt = [&](int i) {
    if (settings_.closed) return raw[static_cast<std::size_t>(((i % (n - 1)) + (n - 1)) % (n - 1))];
    return raw[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
  };
  std::vector<float> smooth(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    for (int k = -half; k <= half; ++k) sum += rawAt(i + k);
    smooth[static_cast<std::size_t>(i)] = sum / float(2 * half + 1);
  }
  // Grade limit: a forward and a backward pass (twice round a loop).
  const float step = settings_.maxGrade * kSampleStep;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i < n; ++i)
      smooth[static_cast<std::size_t>(i)] =
          std::clamp(smooth[static_cast<std::size_t>(i)], smooth[static_cast<std::size_t>(i - 1)] - step,
                     smooth[static_cast<std::size_t>(i - 1)] + step);
    for (int i = n - 2; i >= 0; --i)
      smooth[static_cast<std::size_t>(i)] =
          std::clamp(smooth[static_cast<std::size_t>(i)], smooth[static_cast<std::size_t>(i + 1)] - step,
                     smooth[static_cast<std::size_t>(i + 1)] + step);
    if (settings_.closed) smooth[static_cast<std::size_t>(n - 1)] = smooth[0];
  }
  for (int i = 0; i < n; ++i)
    samples_[static_cast<std::size_t>(i)].height = smooth[static_cast<std::size_t>(i)] - settings_.sink;
}

// Height added by a feature at u metres into it (0 .. length).
float TrackShape::FeatureProfile(const TrackFeature& f, float u) const {
  const float L = f.length, h = f.height;
  switch (f.kind) {
    case FeatureKind::Tabletop: {
      // Take-off a third, flat top a third, a longer gentle landing.
      const float up = L * 0.3f, top = L * 0.35f;
      if (u < up) return h * SmoothStep(u / up);
      if (u < up + top) return h;
      return h * (1.0f - SmoothStep((u - up - top) / (L - up - top)));
    }
    case FeatureKind::Double:
    case FeatureKind::Triple: {
      // Humps with flat gaps between them: a gap is as long as a hump.
      const int humps = f.kind == FeatureKind::Double ? 2 : 3;
      const float pitch = L / float(2 * humps - 1);
      const int k = static_cast<int>(u / pitch);
      if (k % 2 == 1) return 0.0f;
      const float x = (u - float(k) * pitch) / pitch;  // 0..1 across the hump
      // Steeper take-off face, longer landing face.
      return x < 0.4f ? h * SmoothStep(x / 0.4f) : h * (1.0f - SmoothStep((x - 0.4f) / 0.6f));
    }
    case FeatureKind::StepUp: {
      // A steep face up (a fifth of the length, at most 5 m), then a long ease back down.
      const float face = std::min(0.2f * L, 5.0f);
      return u < face ? h * SmoothStep(u / face) : h * (1.0f - SmoothStep((u - face) / (L - face)));
    }
    case FeatureKind::StepDown: {
      // The mirror image: a long climb, then a steep drop to land on.
      const float face = std::min(0.2f * L, 5.0f);
      return u < L - face ? h * SmoothStep(u / (L - face)) : h * (1.0f - SmoothStep((u - (L - face)) / face));
    }
    case FeatureKind::Whoops:
    case FeatureKind::Roller: {
      const float bumps = std::max(1.0f, std::round(L / f.spacing));
      const float phase = u / L * bumps;
      return h * 0.5f * (1.0f - std::cos(2.0f * kPi * phase));
    }
    case FeatureKind::Berm:
    case FeatureKind::OffCamber:
      return 0.0f;  // banks, does not lift
  }
  return 0.0f;
}

void TrackShape::ApplyFeatures() {
  for (const TrackFeature& f : settings_.features) {
    for (TrackSample& t : samples_) {
      float u = t.s - f.at;
      if (settings_.closed && u < 0.0f) u += length_;
      if (u < 0.0f || u > f.length) continue;
      if (f.kind == FeatureKind::Berm || f.kind == FeatureKind::OffCamber) {
        // Ramp the bank in and out over a fifth of the berm each; lean into
        // the turn (an off-camber turn the other way).
        const float ramp =
            std::min(SmoothStep(u / (0.2f * f.length)), SmoothStep((f.length - u) / (0.2f * f.length)));
        float side = t.curvature >= 0.0f ? -1.0f : 1.0f;  // right turn: right side low
        if (f.kind == FeatureKind::OffCamber) side = -side;
        t.bank = side * std::tan(f.bank * kDeg2Rad) * ramp;
      } else {
        t.height += FeatureProfile(f, u);
      }
    }
  }
}

float TrackShape::Wrap(float s) const {
  if (settings_.closed) {
    s = std::fmod(s, length_);
    return s < 0.0f ? s + length_ : s;
  }
  return std::clamp(s, 0.0f, length_);
}

const TrackSample& TrackShape::At(float s) const {
  const auto i = static_cast<std::size_t>(std::lround(Wrap(s) / kSampleStep));
  return samples_[std::min(i, samples_.size() - 1)];
}

Vec3 TrackShape::SurfacePoint(float s, float lateral) const {
  const TrackSample& t = At(s);
  const Vec2 right(t.tangent.y, -t.tangent.x);  // heading +z, right is +x
  const Vec2 p = t.xz + right * lateral;
  return {p.x, t.height + t.bank * lateral, p.y};
}

Vec3 TrackShape::Forward(float s) const {
  const float ds = 2.0f;
  const Vec3 d = SurfacePoint(s + ds, 0.0f) - SurfacePoint(s - ds, 0.0f);
  return glm::length(d) > 1e-6f ? glm::normalize(d) : kForward;
}

}  // namespace moto
