// What a rendered frame asked of the GPU (draws, triangles, vertices sent,
// the shadow pass, an estimate of shaded fragments) and a meter that turns
// frames into the once-a-second line of `--stats`: frame times on the wall
// clock, on the main thread's CPU clock and on the whole process's (which
// includes a software rasteriser's worker threads).
#pragma once

#include <cstdint>
#include <string>

#include "common/MathTypes.h"
#include "platform/render/Bounds.h"

namespace moto {

struct RenderStats {
  int drawCalls = 0;             // every draw: shadow map, sky, scene and overlay
  int shadowDraws = 0;           // of which into the shadow map
  long triangles = 0;            // shadow map included
  long verticesUploaded = 0;     // vertices sent to the GPU (new or changed meshes, skinning)
  double shadedFragments = 0.0;  // screen pixels covered, summed over every colour draw
  int scenePixels = 0;           // width x height of the 3D scene's target
  double backendCpuMs = 0.0;     // main-thread CPU inside the backend (the driver's share)
};

// Pixels of a `width` x `height` viewport covered by the screen rectangle
// around `box` (local space) seen through `clipFromLocal`. A box reaching
// behind the eye covers the whole viewport (the near things fill the
// screen); one wholly behind covers nothing.
double ProjectedArea(const Bounds& box, const Mat4& clipFromLocal, int width, int height);

// CPU time of the calling thread and of the whole process, in seconds.
double ThreadCpuSeconds();
double ProcessCpuSeconds();

// Averages frames over about a second of wall time.
class RenderStatsMeter {
 public:
  // Call once after each presented frame; the times are that frame's.
  void AddFrame(const RenderStats& stats, double wallSeconds, double mainCpuSeconds,
                double processCpuSeconds);
  // The line for the frames since the last one, once a second has passed;
  // "" otherwise.
  std::string TakeLine();
  int frames() const { return frames_; }

 private:
  int frames_ = 0;
  double wall_ = 0.0, main_ = 0.0, process_ = 0.0, backend_ = 0.0;
  double draws_ = 0.0, shadowDraws_ = 0.0, triangles_ = 0.0, vertices_ = 0.0, fragments_ = 0.0;
  int pixels_ = 0;
};

}  // namespace moto
