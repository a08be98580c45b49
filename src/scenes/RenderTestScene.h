// "render_test": a small outdoor set that exercises the renderer: rolling
// terrain with a dirt track, primitives, a tyre, a course tape, a berm,
// trees, a sunlit shadow and distance fog. Screenshot tests and the render
// benchmark look at it.
#pragma once

namespace moto {

class Engine;

// Height of the flat pad the props stand on, metres.
inline constexpr float kRenderTestPadHeight = 2.0f;

// `extraProps` scatters that many more small props in view (benchmarks).
void BuildRenderTestScene(Engine& engine, int extraProps = 0);

}  // namespace moto
