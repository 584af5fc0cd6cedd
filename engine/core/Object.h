// Base of everything in a scene that can be destroyed, and the weak Handle that answers
// whether its object still exists. Anything kept across frames is a Handle, never a bare pointer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; outlives the object.
struct LifeToken {
  bool destroyed = false;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->destroyed = true; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  // True between a Destroy request and the end of the frame, when the object really goes.
  bool IsPendingDestroy() const { return pendingDestroy_; }

 protected:
  void MarkPendingDestroy() { pendingDestroy_ = true; }

 private:
  friend class Scene;
  std::shared_ptr<LifeToken> life_;
  bool pendingDestroy_ = false;
};

class DestroyedObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Weak reference to an Object (or to any class deriving from one). Get() is null once the
// object has been destroyed; a destroyed object's memory is never touched through a handle.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object) {
    if (object) life_ = LifeOf(object);
  }
  Handle(T& object) : Handle(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* Get() const { return (ptr_ && !life_->destroyed) ? ptr_ : nullptr; }
  // True when the handle referred to an object that no longer exists (false for an empty handle).
  bool IsDestroyed() const { return ptr_ && life_->destroyed; }
  bool IsEmpty() const { return ptr_ == nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const Handle& a, const T* b) { return a.ptr_ == b; }

 private:
  template <class U>
  friend class Handle;

  static std::shared_ptr<const LifeToken> LifeOf(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object->Life();
    } else {
      // Interfaces implemented by components: reach the Object through the dynamic type.
      auto* o = dynamic_cast<const Object*>(object);
      if (!o) throw std::logic_error("Handle to a type that is not a scene object");
      return o->Life();
    }
  }

  T& Checked() const {
    T* p = Get();
    if (!p) throw DestroyedObjectError(ptr_ ? "use of a destroyed scene object" : "use of an empty handle");
    return *p;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine
