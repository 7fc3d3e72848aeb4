#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

/// The scene references one component needs, as it lists them for the wiring check: one entry
/// per reference field (or per element of a list of them), with whether the scene set it.
class RequiredReferences {
 public:
  struct Entry {
    std::string field;  ///< as written in the component, "LevelsObject[3]" for a list's element
    bool set = false;
  };

  void require(const char* field, const void* reference) { entries_.push_back({field, reference != nullptr}); }

  /// A list that needs `count` elements (one per level, say), each of them set; a missing
  /// element is reported as unset.
  template <class T>
  void requireEach(const char* field, const std::vector<T*>& references, size_t count) {
    for (size_t i = 0; i < count; ++i)
      entries_.push_back({std::string(field) + "[" + std::to_string(i) + "]",
                          i < references.size() && references[i] != nullptr});
  }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace platform
