#pragma once

namespace platform {

/// Whether a and b are equal but for one member: for a component that keeps the inputs of a
/// frame that changed nothing, when what it worked out did not depend on that one (the time).
template <class T, class M>
bool equalBut(T a, const T& b, M T::*member) {
  a.*member = b.*member;
  return a == b;
}

}  // namespace platform
