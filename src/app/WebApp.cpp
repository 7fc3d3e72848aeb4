#ifdef __EMSCRIPTEN__
#include "app/WebApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/GameSession.h"
#include "app/PreferencesSetup.h"
#include "app/RunSummary.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemUrlOpener.h"
#include "platform/ui/Text.h"
#include "render/Renderer.h"

namespace app {

namespace {

EM_JS(char*, pageQuery, (), {
  return allocateUTF8(window.location.search || "");
});

// A page cannot close itself: quitting shows the closing screen, whose button starts anew.
EM_JS(void, showClosingScreen, (), {
  var closed = document.getElementById('closed');
  if (closed) closed.style.display = 'flex';
});

// Phones and tablets play with the touch controls.
EM_JS(int, touchScreen, (), {
  return (window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window) ? 1 : 0;
});

struct Web {
  std::unique_ptr<GameSession> session;
  render::Renderer renderer;
  double lastMs = 0.0;
  int width = 1, height = 1;
  bool replayEnded = false;
  /// `stepped` in the address: the page's test steps and draws the game itself (motorcade_step);
  /// the page's frames do neither.
  bool stepped = false;
  /// The world's programs are handed to the browser after the first frame, to compile beside the
  /// next ones.
  bool worldStarted = false, worldPending = false;
  int framesSinceWorldStart = 0;
  bool firstDrawn = false;
  bool parallelCompile = false;  ///< the browser says when a program is done (KHR_parallel_shader_compile)
};

constexpr int kReplayFramesPerDraw = 10;
constexpr int kAutoplayFramesPerDraw = 60;  // a page drawing one frame a second still plays in real time
constexpr int kMaxSteppedFrames = 600;       // ten seconds of game at a call, at most
// Frames after the world's programs are handed over before a browser that cannot say when they
// are compiled is asked (and waited for).
constexpr int kFramesForWorldCompile = 10;
// Where a replay fetched from the page's address is kept for the game to read.
constexpr const char* kReplayPath = "/replay.txt";

Web& web() {
  static Web instance;  // the page has one game; the browser's callbacks reach it here
  return instance;
}

std::optional<platform::Key> keyFor(const std::string& code) {
  using platform::Key;
  if (code.size() == 4 && code.rfind("Key", 0) == 0 && code[3] >= 'A' && code[3] <= 'Z') return Key(int(Key::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.rfind("Digit", 0) == 0) return Key(int(Key::Num0) + (code[5] - '0'));
  if (code.size() >= 2 && code[0] == 'F' && std::isdigit(static_cast<unsigned char>(code[1]))) {
    const int n = std::atoi(code.c_str() + 1);
    if (n >= 1 && n <= 12) return Key(int(Key::F1) + n - 1);
  }
  if (code == "ArrowUp") return Key::Up;
  if (code == "ArrowDown") return Key::Down;
  if (code == "ArrowLeft") return Key::Left;
  if (code == "ArrowRight") return Key::Right;
  if (code == "Space") return Key::Space;
  if (code == "Enter" || code == "NumpadEnter") return Key::Enter;
  if (code == "Escape") return Key::Escape;
  if (code == "Tab") return Key::Tab;
  if (code == "Backspace") return Key::Backspace;
  if (code == "ShiftLeft") return Key::LeftShift;
  if (code == "ShiftRight") return Key::RightShift;
  return std::nullopt;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (auto k = keyFor(e->code)) {
    web().session->engine().input().setKey(*k, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
  }
  return EM_FALSE;
}

// Canvas pixels from the bottom-left, from CSS pixels from the canvas's top-left.
glm::vec2 canvasPixels(double cssX, double cssY) {
  double cssW = 1, cssH = 1;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const Web& w = web();
  return {float(cssX * w.width / std::max(cssW, 1.0)), float(w.height - cssY * w.height / std::max(cssH, 1.0))};
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  platform::Input& input = web().session->engine().input();
  const glm::vec2 p = canvasPixels(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) input.pointerDown(0, p);
  else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) input.pointerUp(0, p);
  else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input.pointerMove(0, p);
  return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  platform::Input& input = web().session->engine().input();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int id = 1 + int(t.identifier);  // 0 is the mouse
    const glm::vec2 p = canvasPixels(t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input.pointerDown(id, p);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input.pointerMove(id, p);
    else input.pointerUp(id, p);
  }
  return EM_TRUE;
}

// True when the canvas took a new size, which clears it.
bool fitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  Web& w = web();
  w.width = std::max(1, int(cssW * ratio + 0.5));
  w.height = std::max(1, int(cssH * ratio + 0.5));
  int cw = 0, ch = 0;
  emscripten_get_canvas_element_size("#canvas", &cw, &ch);
  const bool resized = cw != w.width || ch != w.height;
  if (resized) emscripten_set_canvas_element_size("#canvas", w.width, w.height);
  // A replay keeps the screen it was recorded on (the headless runner's), so that the UI lies
  // where the recorded pointers went.
  if (w.session && !w.session->replay()) w.session->setScreenSize(w.width, w.height);
  return resized;
}

// A replay plays as fast as the page draws, many fixed frames a drawn frame, and says when it is done.
void stepReplay(Web& w) {
  const platform::InputReplay& replay = *w.session->replay();
  for (int i = 0; i < kReplayFramesPerDraw && !replay.done(); ++i) w.session->fixedFrame();
  w.session->updateSound();
  if (replay.done() && !w.replayEnded) {
    w.replayEnded = true;
    w.session->engine().log().info("Replay ended after " + std::to_string(replay.recording().frames) + " frames");
  }
}

// The bot plays in fixed frames, as a headless run does: as many as the real time since the last
// drawn frame holds, a few at most, so that a slow page plays the same run, only slower.
void stepAutoplay(Web& w, double dt) {
  const int frames = std::clamp(int(std::lround(dt * 60.0)), 1, kAutoplayFramesPerDraw);
  for (int i = 0; i < frames; ++i) w.session->fixedFrame();
}

// The world's programs are handed to the browser in the frame after the first: it compiles them
// in order with what a frame draws, so before that they would hold the first frame back. Then the
// world is made a step a frame (a program checked, a shape's buffers made) at the start of the
// frames that follow, once the browser says the programs are done or, where it cannot tell, a few
// frames on, and not beside the session's work ahead, so that neither the wait for the compile
// nor the making adds to the frame that first draws the world (which makes what is left, if it
// comes sooner).
void startWorld(Web& w) {
  if (w.worldStarted) return;
  w.worldStarted = w.worldPending = true;
  w.renderer.startWorld(w.parallelCompile);
}

bool makeWorldStep(Web& w) {
  if (!w.worldPending) return true;
  // Not beside the game's work ahead (a build stands still and makes none).
  if (w.session->workAheadPending() && !w.session->engine().standingStill()) return true;
  if (w.parallelCompile ? !w.renderer.worldProgramsDone() : ++w.framesSinceWorldStart < kFramesForWorldCompile)
    return true;
  if (!w.renderer.initWorldStep()) return true;
  w.worldPending = false;
  std::string error;
  if (w.renderer.initWorld(error)) return true;
  std::printf("motorcade: %s\n", error.c_str());
  return false;
}

void frame() {
  Web& w = web();
  const double now = emscripten_get_now();
  const double dt = (now - w.lastMs) / 1000.0;
  w.lastMs = now;
  const bool resized = fitCanvas();
  if (!makeWorldStep(w)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!w.stepped) {  // else the page's test steps and draws the game itself
    // The first frame only draws the first scene as it was made (the splash's or the title
    // card), the interface's first paint in a frame of its own; the game's frames follow.
    if (!w.firstDrawn) {
      w.firstDrawn = true;
    } else {
      startWorld(w);
      if (w.session->replay()) stepReplay(w);
      else if (w.session->autoplay()) stepAutoplay(w, dt);
      else w.session->frame(dt);
    }
    // The canvas keeps its last frame (preserveDrawingBuffer) unless it was resized.
    if (resized || !w.session->newSceneJustInPlace()) w.renderer.drawFrame(w.session->engine(), w.width, w.height);
  }
  if (w.stepped) startWorld(w);
  if (w.session->quitRequested()) {  // a page cannot close itself: the game stops where it is
    w.session->engine().prefs().flush();
    emscripten_cancel_main_loop();
    showClosingScreen();
  }
}

int startGame(const Options& options);

void onReplayFetched(void* arg, void* data, int size) {
  std::unique_ptr<Options> options(static_cast<Options*>(arg));
  if (FILE* f = std::fopen(kReplayPath, "wb")) {
    std::fwrite(data, 1, size_t(std::max(size, 0)), f);
    std::fclose(f);
  }
  options->replay = kReplayPath;
  startGame(*options);
}

void onReplayFailed(void* arg) {
  std::unique_ptr<Options> options(static_cast<Options*>(arg));
  std::printf("motorcade: the replay %s could not be fetched\n", options->replay.c_str());
}

}  // namespace

// `?replay=ADDRESS` fetches the recording first; the game starts once it is here.
int runWeb() {
  char* query = pageQuery();
  const ParseResult parsed = parseQuery(query);
  std::free(query);
  if (!parsed.error.empty()) std::printf("motorcade: the page address: %s\n", parsed.error.c_str());
  if (parsed.options.replay.empty()) return startGame(parsed.options);
  auto* options = new Options(parsed.options);  // the fetch's callbacks take it back
  emscripten_async_wget_data(options->replay.c_str(), options, onReplayFetched, onReplayFailed);
  return 0;
}

namespace {

int startGame(const Options& options) {
  // The canvas takes its size before the context is made, which then makes its buffers once.
  fitCanvas();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // page screenshots read the canvas between frames
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &attrs);
  if (gl <= 0) {
    std::printf("motorcade: this browser has no WebGL2\n");
    return 1;
  }
  emscripten_webgl_make_context_current(gl);

  Web& w = web();
  // The browser compiles the interface's program while the game sets itself up.
  w.renderer.startInterface();
  w.parallelCompile = emscripten_webgl_enable_extension(gl, "KHR_parallel_shader_compile");
  w.stepped = options.stepped;
  w.session = std::make_unique<GameSession>(options, makePreferencesBackend(options), true);
  w.session->setUrlOpener(std::make_unique<platform::SystemUrlOpener>(w.session->engine().log()));
  // A replay is the only input: the page's own keys and pointers would change the run.
  const bool replaying = w.session->replay() != nullptr;
  if (touchScreen() && !replaying) w.session->engine().input().setControlMode(platform::Input::kControlTouch);
  fitCanvas();
  // A stepped page's test counts the game's frames itself: its loads happen at once. Other pages
  // build every scene over drawn frames, a level opened from the address too.
  if (!w.stepped) w.session->buildScenesOverFrames();
  if (!w.session->start()) return 1;
  std::string error;
  if (!w.renderer.initInterface(error)) {
    std::printf("motorcade: %s\n", error.c_str());
    return 1;
  }
  w.lastMs = emscripten_get_now();
  emscripten_set_main_loop(frame, 0, false);
  if (replaying) return 0;

  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, onMouse);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, onTouch);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, onTouch);
  return 0;
}

}  // namespace

}  // namespace app

// The page (web/index.html) and its tests call these.
extern "C" {

/// The page was hidden: the level pauses through its dialog and the preferences are saved
/// before this returns.
EMSCRIPTEN_KEEPALIVE void motorcade_pageHidden() {
  auto& w = app::web();
  if (!w.session) return;
  w.session->pauseLevel();
  w.session->setSoundPaused(true);
  w.session->engine().prefs().flush();
}

/// The page is shown again: the sound goes on (the level stays paused until the player resumes).
EMSCRIPTEN_KEEPALIVE void motorcade_pageShown() {
  auto& w = app::web();
  if (w.session) w.session->setSoundPaused(false);
}

/// Where a shown UI element (by object name) lies on the canvas, in CSS pixels from the top-left:
/// x, y, width, height, for the page's tests; all 0 when it is not shown.
EMSCRIPTEN_KEEPALIVE const float* motorcade_elementBox(const char* name) {
  static float box[4];  // read by the page right after the call
  box[0] = box[1] = box[2] = box[3] = 0.0f;
  auto& w = app::web();
  if (!w.session) return box;
  double cssW = 1, cssH = 1;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const float kx = float(cssW) / float(std::max(w.width, 1)), ky = float(cssH) / float(std::max(w.height, 1));
  for (const platform::UiElement& e : w.session->ui().layout()) {
    if (e.object->name() != name) continue;
    box[0] = e.rect.min.x * kx;
    box[1] = (float(w.height) - e.rect.max.y) * ky;
    box[2] = e.rect.size().x * kx;
    box[3] = e.rect.size().y * ky;
    break;
  }
  return box;
}

/// The text of the active scene's element named `name`, shown or not, for the page's tests;
/// empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* motorcade_elementText(const char* name) {
  static std::string text;  // read by the page right after the call
  text.clear();
  auto& w = app::web();
  platform::Scene* scene = w.session ? w.session->engine().scenes().activeScene() : nullptr;
  platform::GameObject* object = scene ? scene->find(name) : nullptr;
  if (const auto* t = object ? object->getComponent<platform::Text>() : nullptr) text = t->text;
  return text.c_str();
}

/// Where the run stands, as the last line of a headless run's --summary gives it (one JSON
/// object), for the page's tests; empty before the game has started.
EMSCRIPTEN_KEEPALIVE const char* motorcade_summary() {
  static std::string summary;  // read by the page right after the call
  auto& w = app::web();
  summary = w.session ? app::runSummary(w.session->engine()) : std::string();
  return summary.c_str();
}

/// In a page with `stepped` in its address (for tests whose controls must see the same game however
/// busy the machine is): lets the game run `frames` fixed 1/60 s frames (up to 600) with the input
/// the page has had by then, and, with `draw`, draws it as it then stands (for a picture). The game
/// moves on and is drawn only so, so that a slow software renderer does not hold up the test
/// between its steps. Nothing in other pages.
EMSCRIPTEN_KEEPALIVE void motorcade_step(int frames, int draw) {
  auto& w = app::web();
  if (!w.session || !w.stepped) return;
  for (int i = 0; i < std::clamp(frames, 0, app::kMaxSteppedFrames); ++i) w.session->fixedFrame();
  w.session->updateSound();
  if (draw) w.renderer.drawFrame(w.session->engine(), w.width, w.height);
}

}  // extern "C"
#endif
