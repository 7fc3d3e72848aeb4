#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputRecording.h"

namespace platform {

/// Writes down the input of a run of fixed frames as the game sees it: add it to the engine
/// after every system that feeds input (a scripted driver) and before those that read it.
/// Each frame it compares the published input with the last frame's and keeps the changes.
class InputRecorder : public EngineSystem {
 public:
  /// A button pressed by name in this frame (the UI clicks such buttons without any input).
  void notePress(const std::string& button);
  const InputRecording& recording() const { return recording_; }
  InputRecording& recording() { return recording_; }

  void beginFrame(Engine& engine) override;
  void endFrame(Engine&) override;

 private:
  void captureKeys(const Input& input);
  void captureAxes(const Input& input);
  void add(InputEvent e);

  InputRecording recording_;
  int64_t frame_ = 0;
  KeySet held_;  // as the last frame left them
  std::map<std::pair<std::string, std::string>, float> axes_;
};

}  // namespace platform
