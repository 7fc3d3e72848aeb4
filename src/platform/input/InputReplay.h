#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputRecording.h"

namespace platform {

/// Plays a recorded run's input back, frame for frame: add it to the engine where the recorder
/// stood (after the feeders, before the readers) and feed nothing else. Keys were recorded as
/// the game saw them, so the replay takes the player's remap and latched keys away first.
class InputReplay : public EngineSystem {
 public:
  /// `press` clicks a button by name, as the recorded run did.
  InputReplay(InputRecording recording, std::function<void(const std::string&)> press);

  /// True once every recorded frame has been played.
  bool done() const { return frame_ >= recording_.frames; }
  const InputRecording& recording() const { return recording_; }

  void beginFrame(Engine& engine) override;
  void endFrame(Engine&) override { ++frame_; }

 private:
  void feed(Input& input, const InputEvent& e);

  InputRecording recording_;
  std::function<void(const std::string&)> press_;
  int64_t frame_ = 0;
  size_t next_ = 0;
};

}  // namespace platform
