#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesBackend.h"

namespace platform {

/// The bytes of a saved-preferences file: one header line, then the values as one JSON object
/// on one line (ASCII only, keys sorted), e.g.
///
///     motorcade-preferences 1 37 8ba0ce9c\n
///     {"cash":1000,"steeringmode":"wheel"}\n
///
/// The header holds the format version, the length in bytes of what follows it and the
/// CRC-32 (IEEE, as zlib computes it) of those bytes, in 8 lowercase hex digits, so that a
/// torn, cut or altered file is recognised. Values are 32-bit integers or strings.
class PreferencesFile {
 public:
  static constexpr std::string_view kMagic = "motorcade-preferences";
  static constexpr int kVersion = 1;
  static constexpr size_t kMaxBytes = 16u << 20;

  /// The file's bytes into `out`; on a key or value the format cannot hold, returns what is
  /// wrong and leaves `out` empty.
  static std::string encode(const PrefMap& values, std::string& out);
  /// The values of a file into `out`; on a damaged file, returns what is wrong and leaves
  /// `out` empty.
  static std::string decode(std::string_view bytes, PrefMap& out);

  static std::string header(int version, size_t length, uint32_t crc);
  static uint32_t crc32(std::string_view bytes);
};

}  // namespace platform
