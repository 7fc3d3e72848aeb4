#pragma once

namespace platform {

/// Ends the application: the desktop app closes its window after the frame, the headless
/// runner stops, the browser build stops its main loop.
class AppQuit {
 public:
  virtual ~AppQuit() = default;
  virtual void quit() = 0;
};

/// Remembers the request; the apps' main loops read it, tests count it.
class RecordingAppQuit : public AppQuit {
 public:
  void quit() override { ++count_; }
  bool requested() const { return count_ > 0; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace platform
