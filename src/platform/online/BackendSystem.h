// Hands the back-end's replies to the game: at the start of every frame,
// before any component runs, the callbacks of the replies that arrived
// since the last frame run on the main thread.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/online/BackendClient.h"

namespace moto {

class BackendSystem final : public EngineSystem {
 public:
  explicit BackendSystem(std::unique_ptr<BackendClient> client) : client_(std::move(client)) {}

  BackendClient& client() { return *client_; }
  void BeginFrame() override { client_->DeliverReplies(); }

 private:
  std::unique_ptr<BackendClient> client_;
};

}  // namespace moto
