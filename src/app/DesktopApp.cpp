/*
 * Runs the game in a GLFW window, in every build but the Emscripten one. A worker thread makes the
 * session while the main thread opens the window and sets up drawing; the two meet at wait(),
 * before which the session must not be touched. From then on one loop polls events, moves the
 * session on by the time passed, draws, swaps and paces. The GLFW callbacks run inside the polling
 * and reach the session through a Desktop kept as the window's user pointer.
 */
#ifndef __EMSCRIPTEN__
#include "app/DesktopApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <GLFW/glfw3.h>

#include "app/FramePacer.h"
#include "app/GameWindow.h"
#include "app/GameSession.h"
#include "app/PreferencesSetup.h"
#include "app/StartTimings.h"
#include "platform/services/SystemUrlOpener.h"
#include "render/Renderer.h"

namespace app {

namespace {

// A signal can arrive between two instructions, so the handler only sets a flag of the type the
// language allows it to write, and the loop reads it once a frame.
volatile std::sig_atomic_t gCloseRequested = 0;  // set by SIGINT/SIGTERM: close like the window's button
void requestClose(int) { gCloseRequested = 1; }

// The letters, digits and function keys are mapped by their distance from the first: GLFW_KEY_D is
// 3 past A and becomes Key::A + 3. This needs platform::Key to list each of these groups in
// unbroken order. A key with no counterpart gives nullopt and onKey drops it.
std::optional<platform::Key> keyFor(int glfwKey) {
  using platform::Key;
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) return Key(int(Key::A) + (glfwKey - GLFW_KEY_A));
  if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) return Key(int(Key::Num0) + (glfwKey - GLFW_KEY_0));
  if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return Key(int(Key::F1) + (glfwKey - GLFW_KEY_F1));
  switch (glfwKey) {
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_KP_ENTER: return Key::Enter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_TAB: return Key::Tab;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
    default: return std::nullopt;
  }
}

// What the callbacks need, as GLFW passes them nothing but the window. Session and window are
// borrowed, not owned.
struct Desktop {
  GameSession* session = nullptr;
  glm::vec2 cursor{0.0f};  // framebuffer pixels from the bottom-left
  GLFWwindow* window = nullptr;
  // Where the window was and how large, noted on the way into fullscreen and used on the way back.
  int windowedX = 100, windowedY = 100, windowedW = 1280, windowedH = 720;

  void toggleFullscreen() {
    GLFWmonitor* monitor = glfwGetWindowMonitor(window);
    if (monitor) {
      // A null monitor makes it a window again; GLFW ignores the refresh rate, here 0, in that
      // case.
      glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedW, windowedH, 0);
      session->engine().log().info("Window: windowed");
      return;
    }
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr;
    if (!mode) return;
    // Read before the switch, since afterwards GLFW would report the fullscreen place and size.
    glfwGetWindowPos(window, &windowedX, &windowedY);
    glfwGetWindowSize(window, &windowedW, &windowedH);
    glfwSetWindowMonitor(window, primary, 0, 0, mode->width, mode->height, mode->refreshRate);
    session->engine().log().info("Window: fullscreen");
  }
};

Desktop* self(GLFWwindow* w) { return static_cast<Desktop*>(glfwGetWindowUserPointer(w)); }

void onKey(GLFWwindow* w, int key, int, int action, int) {
  Desktop& d = *self(w);
  // A repeat is not GLFW_PRESS, so passed on it would count as a release of a key that is still
  // held.
  if (action == GLFW_REPEAT) return;
  // F11 is also among the keys of keyFor, so the game's input sees it as well.
  if (key == GLFW_KEY_F11 && action == GLFW_PRESS) d.toggleFullscreen();
  if (auto k = keyFor(key)) d.session->engine().input().setKey(*k, action == GLFW_PRESS);
}

// pauseLevel itself decides whether there is a level in play to pause, so losing focus in a menu
// changes nothing.
void onFocus(GLFWwindow* w, int focused) {
  if (!focused) self(w)->session->pauseLevel();
}

void onCursor(GLFWwindow* w, double x, double y) {
  // The cursor arrives in window coordinates from the top-left; the game lays out in
  // framebuffer pixels from the bottom-left.
  int ww = 1, wh = 1, fw = 1, fh = 1;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  Desktop& d = *self(w);
  // With a window of 800x600 and a framebuffer of 1600x1200, the cursor at 100, 50 becomes 200,
  // 1100. The lower bound of 1 avoids dividing by zero when the window has no size.
  d.cursor = {float(x) * fw / std::max(ww, 1), float(fh) - float(y) * fh / std::max(wh, 1)};
  d.session->engine().input().pointerMove(0, d.cursor);
}

// GLFW gives no position with a button, so the one onCursor stored last is used.
void onButton(GLFWwindow* w, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  Desktop& d = *self(w);
  if (action == GLFW_PRESS)
    d.session->engine().input().pointerDown(0, d.cursor);
  else
    d.session->engine().input().pointerUp(0, d.cursor);
}

// Reads the first joystick that GLFW knows as a gamepad. With none, pad stays all zero, so the
// sticks go to rest and the buttons are released when a gamepad is unplugged.
void pollGamepad(platform::Input& input) {
  GLFWgamepadstate pad{};
  bool any = false;
  // Stops at the first one found, so that a second gamepad does not overwrite pad.
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST && !any; ++jid)
    if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &pad)) any = true;
  using platform::GamepadAxis;
  using platform::GamepadButton;
  input.setGamepadAxis(GamepadAxis::LeftX, pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
  input.setGamepadAxis(GamepadAxis::LeftY, -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);  // GLFW's y points down
  input.setGamepadAxis(GamepadAxis::RightX, pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X]);
  input.setGamepadAxis(GamepadAxis::RightY, -pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]);
  static constexpr std::pair<int, GamepadButton> kButtons[] = {
      {GLFW_GAMEPAD_BUTTON_A, GamepadButton::South},        {GLFW_GAMEPAD_BUTTON_B, GamepadButton::East},
      {GLFW_GAMEPAD_BUTTON_X, GamepadButton::West},         {GLFW_GAMEPAD_BUTTON_Y, GamepadButton::North},
      {GLFW_GAMEPAD_BUTTON_START, GamepadButton::Start},    {GLFW_GAMEPAD_BUTTON_BACK, GamepadButton::Back},
      {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GamepadButton::LeftShoulder},
      {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, GamepadButton::RightShoulder}};
  for (const auto& [glfwButton, button] : kButtons) input.setGamepadButton(button, any && pad.buttons[glfwButton]);
}

// The game (preferences, sound, the first scene) is made on a thread of its own while GLFW opens
// the window, which takes the GL driver hundreds of milliseconds; none of it needs GL or GLFW.
class GameStart {
 public:
  // The thread keeps a reference to the options and a pointer to this object, so the options must
  // outlive it and the object can be neither copied nor moved.
  explicit GameStart(const Options& options)
      : thread_([this, &options] {
          const StartTimings::Clock::time_point began = StartTimings::Clock::now();
          session_ = std::make_unique<GameSession>(options, makePreferencesBackend(options), true);
          started_ = session_->start();
          ms_ = std::chrono::duration<double, std::milli>(StartTimings::Clock::now() - began).count();
        }) {}
  // A std::thread destroyed while still joinable ends the program, so every way out of runDesktop
  // has to join it.
  ~GameStart() { wait(); }
  GameStart(const GameStart&) = delete;
  GameStart& operator=(const GameStart&) = delete;

  // The join also makes what the thread wrote visible to the caller. A second call finds nothing
  // to join and returns at once.
  void wait() {
    if (thread_.joinable()) thread_.join();
  }
  // After wait():
  GameSession& session() { return *session_; }
  bool started() const { return started_; }
  double milliseconds() const { return ms_; }

 private:
  std::unique_ptr<GameSession> session_;
  bool started_ = false;
  double ms_ = 0.0;
  std::thread thread_;  // last: it starts once the rest is made
};

// The primary monitor's refresh rate; 0 when the display tells none.
int monitorHz() {
  GLFWmonitor* primary = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr;
  return mode ? mode->refreshRate : 0;
}

}  // namespace

// Returns 0 after a normal close, kNoDisplay without a display or window, and 1 when the renderer
// or the first scene cannot start.
int runDesktop(const Options& options) {
  StartTimings timings;
  if (!glfwInit()) {
    std::fprintf(stderr, "motorcade: no display to open a window on\n");
    return kNoDisplay;
  }
  timings.mark("glfwInit");
  GameStart game(options);
  GLFWwindow* window = openGameWindow();
  timings.mark("window");
  if (!window) {
    std::fprintf(stderr, "motorcade: cannot open an OpenGL ES 3 window\n");
    game.wait();
    glfwTerminate();
    return kNoDisplay;
  }
  glfwMakeContextCurrent(window);
  // Applies to the current context, so it has to follow the line above.
  glfwSwapInterval(1);
  timings.mark("context");

  int code = 0;
  {
    // Lives in a block of its own so that it is destroyed while the window and its GL context
    // still exist.
    render::Renderer renderer;
    std::string error;
    const bool drawing = renderer.initInterface(error);
    timings.mark("shaders and font");
    // Comes before session(), whose pointer the thread fills in; a renderer error is held back
    // until after it.
    game.wait();
    timings.mark("waiting for the game");
    // This time ran beside the steps above and does not add to them.
    timings.aside("session, sound and first scene", game.milliseconds());
    GameSession& session = game.session();
    if (!drawing) {
      std::fprintf(stderr, "motorcade: %s\n", error.c_str());
      code = 1;
    } else {
      session.setUrlOpener(std::make_unique<platform::SystemUrlOpener>(session.engine().log()));
      Desktop desktop;
      desktop.session = &session;
      desktop.window = window;
      // Set before the callbacks, which follow the pointer without testing it.
      glfwSetWindowUserPointer(window, &desktop);
      glfwSetKeyCallback(window, onKey);
      glfwSetWindowFocusCallback(window, onFocus);
      glfwSetCursorPosCallback(window, onCursor);
      glfwSetMouseButtonCallback(window, onButton);
      std::signal(SIGINT, requestClose);
      std::signal(SIGTERM, requestClose);

      if (!game.started()) {
        code = 1;
      } else {
        session.engine().log().info("Window opened");
        // start() has already run on the worker, so this budget is for the scenes loaded from here
        // on.
        session.buildScenesOverFrames();
        FramePacer pacer(monitorHz());
        // Taken right before the loop, so the first frame is not charged for the time the start
        // took.
        double last = glfwGetTime();
        long frames = 0;
        int shownW = 0, shownH = 0;  // the size of the frame on screen
        while (!glfwWindowShouldClose(window) && !gCloseRequested && !session.quitRequested()) {
          const bool first = frames++ == 0;
          glfwPollEvents();
          pollGamepad(session.engine().input());
          if (first) timings.mark("events and gamepads");
          int fw = 0, fh = 0;
          // Asked each frame, so a resize needs no callback. A minimized window may give 0 by 0:
          // the session then lays out for at least 1 by 1 and drawing is skipped.
          glfwGetFramebufferSize(window, &fw, &fh);
          session.setScreenSize(fw, fh);
          const double now = glfwGetTime();
          session.frame(now - last);
          last = now;
          if (first) timings.mark("first update");
          // The window keeps showing its last frame while the new scene's first draw waits a call.
          const bool keep = session.newSceneJustInPlace() && fw == shownW && fh == shownH;
          // A kept frame has no swap to wait in, so pace() holds the rate here too. After a resize
          // the old picture no longer fits and the frame is drawn.
          if (keep) {
            pacer.pace();
            continue;
          }
          if (fw > 0 && fh > 0) renderer.drawFrame(session.engine(), fw, fh);
          if (first) timings.mark("first draw");
          glfwSwapBuffers(window);
          shownW = fw;
          shownH = fh;
          if (first) {
            timings.mark("first swap");
            if (options.timings) session.engine().log().info(timings.line());
            // The world's programs once the first frame is shown, before a frame needs them.
            if (!renderer.initWorld(error)) {
              std::fprintf(stderr, "motorcade: %s\n", error.c_str());
              code = 1;
              break;
            }
          }
          pacer.pace();
        }
        session.engine().log().info("Window closed");
      }
      // The Desktop ends with this block, so the window must not go on pointing at it.
      glfwSetWindowUserPointer(window, nullptr);
    }
  }
  glfwDestroyWindow(window);
  // The GameStart is destroyed only at the return, after this, so the session's destructor must
  // not call GLFW or GL.
  glfwTerminate();
  return code;
}

}  // namespace app
#endif
