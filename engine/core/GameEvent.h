// Synchronous event: listeners run in the order they were added, inside Raise.
//
// Changing the list during a raise is defined:
//  - a listener added during a raise is not called by that raise (it hears the next one);
//  - a listener removed during a raise is not called afterwards, not even by that raise.
// A member listener of a scene object is skipped (and dropped) once its object is destroyed.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class GameEvent {
 public:
  using Function = std::function<void(Args...)>;

  GameEvent() = default;
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;
  GameEvent(GameEvent&&) = default;
  GameEvent& operator=(GameEvent&&) = default;

  // Adds a free-standing listener; the returned id removes it again.
  ListenerId Add(Function fn) {
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back()->id;
  }

  // Adds a member function of `object`; Remove(object, method) removes exactly this listener
  // (the earliest one still present, if it was added several times).
  template <class C, class M>
  ListenerId Add(C* object, M method) {
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->owner = object;
    e->method = MethodKey(method);
    if constexpr (std::is_base_of_v<Object, C>) e->life = object->Life();
    e->fn = [object, method](Args... args) { (object->*method)(args...); };
    entries_.push_back(std::move(e));
    return entries_.back()->id;
  }

  bool Remove(ListenerId id) {
    for (auto& e : entries_)
      if (e->alive && e->id == id) return Kill(*e);
    return false;
  }

  template <class C, class M>
  bool Remove(C* object, M method) {
    const auto key = MethodKey(method);
    for (auto& e : entries_)
      if (e->alive && e->owner == static_cast<const void*>(object) && e->method == key) return Kill(*e);
    return false;
  }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    if (raising_ == 0) Compact();
  }

  void Raise(Args... args) {
    const size_t count = entries_.size();  // later additions wait for the next raise
    ++raising_;
    struct Guard {
      GameEvent* self;
      ~Guard() {
        if (--self->raising_ == 0) self->Compact();
      }
    } guard{this};
    for (size_t i = 0; i < count; ++i) {
      // Entries live on the heap and are only freed outside a raise, so a listener that adds
      // or removes listeners never pulls the running one from under itself.
      Entry& e = *entries_[i];
      if (!e.alive) continue;
      if (e.life && e.life->destroyed) {
        e.alive = false;
        continue;
      }
      e.fn(args...);
    }
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
      if (e->alive && !(e->life && e->life->destroyed)) ++n;
    return n;
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    ListenerId id = 0;
    Function fn;
    const void* owner = nullptr;
    Key method{};
    std::shared_ptr<const LifeToken> life;
    bool alive = true;
  };

  template <class M>
  static Key MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key), "unsupported member pointer");
    Key key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  bool Kill(Entry& e) {
    e.alive = false;
    if (raising_ == 0) Compact();
    return true;
  }

  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
