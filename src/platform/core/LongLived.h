// The single long-lived instance: the first copy of such a component becomes
// the instance and is kept across scene loads; a later copy (its scene was
// loaded again) destroys its own object at creation.
#pragma once

#include "platform/core/Engine.h"

namespace moto {

// Call from Awake. True when `self` is (now) the instance; false when another
// copy already is, in which case self's object is being destroyed and self
// should do nothing more.
template <class T>
bool BecomeLongLivedInstance(T& self, Ref<T>& instance) {
  if (instance && instance.get() != &self) {
    self.engine().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  self.engine().DontDestroyOnLoad(self.gameObject());
  return true;
}

}  // namespace moto
