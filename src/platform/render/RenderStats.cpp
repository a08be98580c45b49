/*
 * Estimates how much of the screen a box covers, reads CPU clocks and averages frame costs.
 * AddFrame() sums the figures of each frame; TakeLine() divides them by the frame count once a
 * second of wall time has built up, then starts over.
 */
#include "platform/render/RenderStats.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace moto {

double ProjectedArea(const Bounds& box, const Mat4& clipFromLocal, int width, int height) {
  if (box.IsEmpty() || width <= 0 || height <= 0) return 0.0;
  Vec2 lo(1e30f), hi(-1e30f);
  int behind = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                 (i & 4) ? box.max.z : box.min.z);
    const Vec4 c = clipFromLocal * Vec4(p, 1.0f);
    // Dividing by a w that is negative or near zero would put the corner in a false place, so such
    // corners are only counted.
    if (c.w <= 1e-4f) {
      ++behind;
      continue;
    }
    const Vec2 ndc = Vec2(c) / c.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  if (behind == 8) return 0.0;
  if (behind > 0) return double(width) * height;
  // Clamping to -1..1 drops what lies off screen; a box wholly to one side collapses to zero width
  // or height and yields 0.
  lo = glm::clamp(lo, Vec2(-1.0f), Vec2(1.0f));
  hi = glm::clamp(hi, Vec2(-1.0f), Vec2(1.0f));
  if (hi.x <= lo.x || hi.y <= lo.y) return 0.0;
  // The range is 2 wide, hence the halves: x from -0.5 to 0.5 in an 800-pixel viewport gives 1 *
  // 0.5 * 800 = 400 pixels.
  return double(hi.x - lo.x) * 0.5 * width * double(hi.y - lo.y) * 0.5 * height;
}

namespace {
double ClockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

double ThreadCpuSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuSeconds() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

void RenderStatsMeter::AddFrame(const RenderStats& s, double wall, double mainCpu, double processCpu) {
  ++frames_;
  wall_ += wall;
  main_ += mainCpu;
  process_ += processCpu;
  backend_ += s.backendCpuMs;
  draws_ += s.drawCalls;
  shadowDraws_ += s.shadowDraws;
  triangles_ += double(s.triangles);
  vertices_ += double(s.verticesUploaded);
  fragments_ += s.shadedFragments;
  // Not summed: the line reports the latest frame's scene size.
  pixels_ = s.scenePixels;
}

std::string RenderStatsMeter::TakeLine() {
  if (frames_ == 0 || wall_ < 1.0) return "";
  const double n = frames_;
  // main_ is in seconds and backend_ already in milliseconds, so only the first is scaled.
  const double mainMs = main_ / n * 1e3, backendMs = backend_ / n;
  char line[512];
  std::snprintf(line, sizeof line,
                "stats: %.1f fps | frame %.1f ms wall, main thread %.2f ms CPU (game %.2f, renderer and "
                "driver %.2f), all threads %.1f ms CPU | %.0f draws (%.0f shadow), %.0fk triangles, %.0fk "
                "vertices uploaded, %.2fM fragments (%.1fx the %.2fM-pixel scene)",
                n / wall_, wall_ / n * 1e3, mainMs, std::max(0.0, mainMs - backendMs), backendMs,
                process_ / n * 1e3, draws_ / n, shadowDraws_ / n, triangles_ / n / 1e3, vertices_ / n / 1e3,
                fragments_ / n / 1e6, pixels_ > 0 ? fragments_ / n / pixels_ : 0.0, pixels_ / 1e6);
  *this = RenderStatsMeter{};
  return line;
}

}  // namespace moto
