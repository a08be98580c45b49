// Identity and lifetime of everything the engine owns (objects and their
// components), and the weak handle `Ref<T>` that game code keeps instead of a
// raw pointer: it reads as empty once its target has been freed.
#pragma once

#include <memory>
#include <string>

namespace moto {

// Shared between an object and every handle to it; outlives the object.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  // The engine empties every handle to an object it has torn down even when
  // it keeps the object's memory a little longer (see Engine::Retire).
  friend class Engine;
  void Expire() { life_->alive = false; }

  std::shared_ptr<LifeToken> life_;
};

// A weak handle. Empty when default-constructed or once the target is freed
// (at the end of the frame in which it was destroyed).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace moto
