// The headless renderer, which tells the rider whether a camera sees it;
// installed apart from the rider's tests: its header and the race's UI
// headers each name an Image.
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"

namespace moto::test {

void AddHeadlessRenderer(Engine& engine) { engine.AddSystem<RenderSystem>(system_order::kRenderer, engine); }

}  // namespace moto::test
