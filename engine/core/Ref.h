#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Base of every shared engine object. Counts are changed only through Ptr, never by hand.
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  int32_t referenceCount() const { return count_; }

 private:
  template <class T>
  friend class Ptr;
  void retain() { ++count_; }
  void release() {
    if (--count_ == 0) delete this;
  }
  int32_t count_ = 0;
};

// A counted reference: holding one keeps the object alive.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) : object_(object) { retain(); }
  Ptr(const Ptr& other) : object_(other.object_) { retain(); }
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  Ptr(const Ptr<U>& other) : object_(other.get()) {
    retain();
  }
  ~Ptr() { release(); }

  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  operator T*() const { return object_; }

 private:
  void retain() {
    if (object_) static_cast<Ref*>(object_)->retain();
  }
  void release() {
    if (object_) static_cast<Ref*>(object_)->release();
  }
  T* object_ = nullptr;
};

// Allocates a T and hands back its first counted reference.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ptr<T> cast(const Ptr<U>& p) {
  return Ptr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace engine
