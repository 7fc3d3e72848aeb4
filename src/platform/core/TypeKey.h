#pragma once

namespace platform {

/// A key per C++ type, compared by address: cheaper than typeid, and what a lookup kept per
/// type (an engine's systems, an object's components) is filed under.
class TypeKey {
 public:
  template <class T>
  static const void* of() {
    return &tag<T>;
  }

 private:
  template <class T>
  static inline char tag = 0;  // written never; one object per type, so one address per type
};

}  // namespace platform
