// The engine's quality levels, chosen by index (the settings menu uses 0, 2
// and 3): each sets shadow resolution and reach, draw distance, anti-aliasing
// and the density of detail objects. Changing anti-aliasing is "expensive";
// it waits until asked for.
#pragma once

#include <string>
#include <vector>

namespace moto {

struct QualityLevel {
  std::string name;
  int shadowResolution = 1024;   // shadow map texels per side; 0 = no shadows
  float shadowDistance = 60.0f;  // metres from the camera that shadows reach
  float drawDistance = 1.0f;     // multiplies every camera's far plane
  int antiAliasing = 0;          // MSAA samples: 0, 2, 4
  float detailDensity = 1.0f;    // multiplies terrain detail density
  int shadowTaps = 4;
  float detailDistance = 1.0f;  // multiplies how far from the camera terrain detail is drawn            //
                                // filtered shadow-map taps per pixel: 4 soft, 1 a texel's blur
};

class QualitySettings {
 public:
  QualitySettings();
  const std::vector<QualityLevel>& levels() const { return levels_; }
  int GetQualityLevel() const { return current_; }
  // Out-of-range indices are clamped (and logged). Without
  // `applyExpensiveChanges` the anti-aliasing stays as it was.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  const QualityLevel& current() const { return active_; }
  // A level of one's own (what a benchmark tries), kept until the next
  // SetQualityLevel.
  void SetCustomLevel(const QualityLevel& level) { active_ = level; }

 private:
  std::vector<QualityLevel> levels_;
  int current_ = 0;
  QualityLevel active_;
};

}  // namespace moto
