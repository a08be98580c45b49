// The headless renderer of a --headless run, installed apart from the soak
// ride: its header and the race's UI headers each name an Image.
#include "platform/render/RenderSystem.h"
#include "platform/render/SystemOrder.h"

namespace moto {

void AddHeadlessRenderer(Engine& engine) { engine.AddSystem<RenderSystem>(system_order::kRenderer, engine); }

}  // namespace moto
