// The track's centreline as the bike meets it: a smooth curve through the
// level's control points, sampled every half metre, with the ridden surface's
// height and bank at each sample (features shaped in), and the queries the
// terrain carving and the path nodes need.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "scenes/level/LevelData.h"

namespace moto {

struct TrackSample {
  Vec2 xz;              // centreline position on the ground plane
  Vec2 tangent;         // unit direction of travel (x, z)
  float s = 0.0f;       // distance along the centreline, metres
  float height = 0;     // ridden surface height at the centreline, metres
  float bank = 0;       // cross slope, metres of rise per metre to the right
  float curvature = 0;  // 1/m, positive turning right
};

class TrackShape {
 public:
  static constexpr float kSampleStep = 0.5f;  // metres between samples

  // `groundHeight(x, z)` is the natural terrain the ground line follows.
  template <class Ground>
  TrackShape(const TrackSettings& settings, Ground groundHeight) : settings_(settings) {
    SampleCurve();
    for (TrackSample& t : samples_) t.height = groundHeight(t.xz.x, t.xz.y);
    ShapeGroundLine();
    ApplyFeatures();
  }

  const std::vector<TrackSample>& samples() const { return samples_; }
  float length() const { return length_; }
  bool closed() const { return settings_.closed; }
  float width() const { return settings_.width; }

  // The sample at distance s along the track (wrapped on a loop, clamped otherwise).
  const TrackSample& At(float s) const;
  float Wrap(float s) const;
  // Point on the ridden surface at distance s and lateral offset (metres to
  // the right of the centreline).
  Vec3 SurfacePoint(float s, float lateral) const;
  Vec3 Forward(float s) const;

 private:
  void SampleCurve();
  void ShapeGroundLine();
  void ApplyFeatures();
  float FeatureProfile(const TrackFeature& f, float u) const;

  TrackSettings settings_;
  std::vector<TrackSample> samples_;
  float length_ = 0.0f;
};

}  // namespace moto
