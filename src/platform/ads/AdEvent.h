// One event of an advertisement (loaded, closed, rewarded ...): the game
// subscribes handlers, the ad service raises it. Services raise events only
// on the main thread, in their slot of the frame, never from inside a call
// the game made to them, so a handler may call the service freely.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace moto {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Unsubscribe.
  int Subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { handlers_.clear(); }
  std::size_t handlerCount() const { return handlers_.size(); }

  // For ad services. Handlers run in the order they subscribed; one that
  // subscribes or unsubscribes during the call takes effect next time.
  void Raise(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers)
      if (handler) handler(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace moto
