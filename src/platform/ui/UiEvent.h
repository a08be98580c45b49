// A list of handlers a widget calls (a button's press, a slider's change):
// callables, or a behaviour's operation by name (Behaviour::Call), which is
// skipped once that behaviour is gone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace moto {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back({std::move(listener), {}, {}}); }
  void AddListener(Behaviour& target, std::string operation) {
    listeners_.push_back({nullptr, Ref<Behaviour>(target), std::move(operation)});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // The names of the operations bound by name, in order.
  std::vector<std::string> operationNames() const {
    std::vector<std::string> out;
    for (const auto& l : listeners_)
      if (!l.operation.empty()) out.push_back(l.operation);
    return out;
  }

  // Handlers may add or remove handlers; the call goes to the list as it was.
  void Invoke(Args... args) const {
    const std::vector<Entry> current = listeners_;
    for (const Entry& l : current) {
      if (l.callable)
        l.callable(args...);
      else if (Behaviour* b = l.target.get(); b && !b->destroyPending())
        b->Call(l.operation);
    }
  }

 private:
  struct Entry {
    Listener callable;
    Ref<Behaviour> target;
    std::string operation;
  };
  std::vector<Entry> listeners_;
};

}  // namespace moto
