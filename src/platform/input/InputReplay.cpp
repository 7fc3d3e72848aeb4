/*
 * Feeds recorded events into the engine's input, frame by frame. beginFrame plays all events due
 * by `frame_`, publishes them and then clicks the named buttons; endFrame moves `frame_` on.
 * `next_` marks the first event not yet played and only moves forward, which relies on the events
 * being in frame order.
 */
#include "platform/input/InputReplay.h"

#include <vector>

#include "platform/core/Engine.h"

namespace platform {

InputReplay::InputReplay(InputRecording recording, std::function<void(const std::string&)> press)
    : recording_(std::move(recording)), press_(std::move(press)) {}

void InputReplay::beginFrame(Engine& engine) {
  Input& input = engine.input();
  // Must come before the first event is fed, or a remap would be applied to keys that were
  // recorded after remapping.
  if (frame_ == 0) {
    input.setKeyRemap({});
    for (int k = 0; k <= int(Key::F12); ++k) input.setLatched(Key(k), false);
  }
  // Points into `recording_.events`, which stays unchanged while these are used.
  std::vector<const InputEvent*> presses;
  for (; next_ < recording_.events.size() && recording_.events[next_].frame <= frame_; ++next_) {
    const InputEvent& e = recording_.events[next_];
    if (e.kind == InputEvent::Kind::Press) presses.push_back(&e);
    else feed(input, e);
  }
  input.publishPending();
  // Buttons pressed by name read no input; they go once the frame's input stands, as recorded.
  for (const InputEvent* e : presses)
    if (press_) press_(e->button);
}

// Only hands events to the input; the publishPending call in beginFrame follows once all are in.
void InputReplay::feed(Input& input, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: input.setKey(e.key, true); break;
    case InputEvent::Kind::KeyUp: input.setKey(e.key, false); break;
    case InputEvent::Kind::Axis: input.setAxisSource(e.axis, e.source, e.value); break;
    case InputEvent::Kind::Pointer:
      if (e.pointer.kind == PointerEvent::Kind::Down) input.pointerDown(e.pointer.id, e.pointer.position);
      else if (e.pointer.kind == PointerEvent::Kind::Move) input.pointerMove(e.pointer.id, e.pointer.position);
      else input.pointerUp(e.pointer.id, e.pointer.position);
      break;
    case InputEvent::Kind::Press: break;
  }
}

}  // namespace platform
