/*
 * Paints the laid-out interface, the touch stick and the simulated ads into a UiBatch. paintUi
 * walks the elements in layout order, each image before its own text, then adds the stick and last
 * the ads, so later things cover earlier ones. The helpers share a Painter, which holds the batch
 * and the screen size and turns the different rect conventions into pixels from the top left.
 * Nothing is drawn on the screen here: the batch only collects vertices, and the positions noted
 * for minimaps let a caller split it later.
 */
#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/Font.h"

namespace render {

namespace {

// The interface palette: dark navy panels, a warm accent, white text.
constexpr glm::vec4 kShadow{0.02f, 0.03f, 0.08f, 0.35f};
// Fully opaque, so a full-screen ad hides the game and the interface behind it.
constexpr glm::vec4 kAdBackdrop{0.06f, 0.07f, 0.10f, 1.0f};
constexpr glm::vec4 kAdCard{0.93f, 0.94f, 0.96f, 1.0f};
constexpr glm::vec4 kAdInk{0.12f, 0.14f, 0.20f, 1.0f};
constexpr glm::vec4 kAdAccent{0.98f, 0.72f, 0.18f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// Holds a reference to the caller's batch, so it must not outlive the paintUi call that makes it.
struct Painter {
  UiBatch& out;
  int width, height;

  // A UI rect (pixels from the bottom-left) as x, y from the top-left, width, height.
  glm::vec4 topLeft(const platform::UiRect& r) const {
    // On a screen 720 high, a rect from (10, 20) to (110, 60) becomes x 10, y 660, width 100,
    // height 40: its top edge, max.y, sets the new y.
    return {r.min.x, float(height) - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y};
  }
  // Ad rects are shares of the screen that take no flip, unlike the interface's rects.
  glm::vec4 fromFractions(const platform::AdRect& r) const {
    return {r.x * width, r.y * height, r.width * width, r.height * height};
  }
};

bool named(const std::string& sprite, const char* word) { return sprite.find(word) != std::string::npos; }

// Buttons and panels get rounded corners; a sprite called round or circle is a disc.
float cornerRadius(const platform::Image& image, glm::vec4 rect, float unit) {
  if (named(image.sprite, "circle") || named(image.sprite, "round")) return std::min(rect.z, rect.w) * 0.5f;
  // The share of the shorter side takes over on small rects: at unit 1, a 100 by 30 rect gets 10.5
  // rather than 14.
  return std::min(14.0f * unit, std::min(rect.z, rect.w) * 0.35f);
}

// The disabled test comes first, so a button that cannot be used never looks pressed. Its colour
// moves 70% of the way to its own mean: (1, 0, 0.2) has mean 0.4 and becomes (0.58, 0.28, 0.34).
glm::vec4 buttonLook(glm::vec4 color, const platform::Button& button, const platform::UiSystem& ui) {
  if (!button.interactable()) {
    const float grey = (color.r + color.g + color.b) / 3.0f;
    return {glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f), color.a * 0.55f};
  }
  if (ui.isPressed(button)) return {glm::vec3(color) * 0.78f, color.a};
  return color;
}

// A picture of a level's streets for a sprite named "level" and its number: sky, a skyline whose
// blocks the number sets, a sun or moon, and the road with its lane marks. Unknown numbers and
// other sprites are not pictures.
bool paintLevelPicture(Painter& p, const platform::Image& image, glm::vec4 r, glm::vec4 tint) {
  int level = 0;
  // The prefix test runs first and guarantees the five characters that the pointer skips. sscanf
  // stops at the first character that is no digit, so "level7_b" counts as level 7, while "level"
  // alone and "level0" are turned down.
  if (image.sprite.rfind("level", 0) != 0 || std::sscanf(image.sprite.c_str() + 5, "%d", &level) != 1 || level < 1 ||
      level > 99)
    return false;
  // Only the tint's alpha is used; the colours of the picture are its own.
  const float a = tint.a;
  const bool evening = level % 3 == 0;
  const glm::vec3 sky = evening ? glm::vec3(0.93f, 0.55f, 0.36f) : glm::vec3(0.45f, 0.68f, 0.92f);
  const glm::vec3 low = evening ? glm::vec3(0.98f, 0.80f, 0.52f) : glm::vec3(0.80f, 0.89f, 0.96f);
  const float horizon = r.y + r.w * 0.62f;  // top-left coordinates: y grows downwards
  p.out.panel(r, {sky, a}, 8.0f);
  p.out.panel({r.x, r.y + r.w * 0.35f, r.z, horizon - r.y - r.w * 0.35f}, {low, a});
  const float sun = r.w * 0.16f;
  // Level 3 puts the left edge at 0.15 + 0.07 * 3 = 0.36 of the width. The towers are painted
  // later, so a tall one can stand in front of the disc.
  p.out.panel({r.x + r.z * (0.15f + 0.07f * float(level % 5)), r.y + r.w * 0.12f, sun, sun},
              {evening ? glm::vec3(1.0f, 0.92f, 0.62f) : glm::vec3(1.0f, 0.97f, 0.80f), a}, sun * 0.5f);
  // Blocks of towers standing on the horizon, each level its own.
  unsigned seed = 2654435761u * unsigned(level);
  // The seed depends on the level alone, so every repaint of a level gives the same skyline.
  float x = r.x;
  for (int i = 0; x < r.x + r.z; ++i) {
    // Unsigned arithmetic wraps by definition, which this step relies on. Width, height and shade
    // are then taken from different bits of the one value.
    seed = seed * 1664525u + 1013904223u;
    // Widths run from 7% to just under 13% of the picture, and heights from 14% to just under 48%.
    const float w = r.z * (0.07f + 0.06f * float((seed >> 8) % 100) / 100.0f);
    const float h = r.w * (0.14f + 0.34f * float((seed >> 16) % 100) / 100.0f);
    const float shade = 0.30f + 0.25f * float((seed >> 4) % 100) / 100.0f;
    // Cuts the last tower at the picture's right edge, since the batch does not clip.
    const float width = std::min(w, r.x + r.z - x);
    p.out.panel({x, horizon - h, width, h}, {glm::vec3(shade, shade * 1.02f, shade * 1.12f), a});
    // Window rows stay 4% of the picture's height away from the roof and the horizon, which gives
    // one row on the lowest towers and six on the tallest.
    for (float wy = horizon - h + r.w * 0.04f; wy < horizon - r.w * 0.04f; wy += r.w * 0.07f)
      p.out.panel({x + width * 0.25f, wy, width * 0.5f, r.w * 0.025f}, {glm::vec3(0.95f, 0.88f, 0.55f), a * 0.7f});
    x += w + r.z * 0.01f;
  }
  p.out.panel({r.x, horizon, r.z, r.y + r.w - horizon}, {glm::vec3(0.30f, 0.31f, 0.34f), a});
  const float mark = r.w * 0.025f;
  // Marks are 8% of the width and start every 14% from 4% on. Stopping at 92% keeps the last one,
  // from 88% to 96%, inside the picture.
  for (float mx = r.x + r.z * 0.04f; mx < r.x + r.z - r.z * 0.08f; mx += r.z * 0.14f)
    p.out.panel({mx, horizon + (r.y + r.w - horizon) * 0.5f - mark * 0.5f, r.z * 0.08f, mark},
                {glm::vec3(0.95f, 0.93f, 0.86f), a});
  return true;
}

void paintImage(Painter& p, const platform::UiElement& e, const platform::UiSystem& ui) {
  const platform::Image& image = *e.image;
  // Buttons and filled images skip the level picture, because it has neither a pressed or disabled
  // look nor a partial fill.
  if (!e.button && image.fillMethod == platform::FillMethod::None &&
      paintLevelPicture(p, image, p.topLeft(e.rect), image.color))
    return;
  glm::vec4 rect = p.topLeft(e.rect);
  glm::vec4 color = image.color;
  if (e.button) color = buttonLook(color, *e.button, ui);
  // Taken from the full rect before a fill shrinks it, so the corners keep their radius while a
  // bar moves; the shader limits it once the bar gets thinner than that.
  const float radius = cornerRadius(image, rect, e.unit);
  const float fill = image.fillAmount();
  using platform::FillMethod;
  switch (image.fillMethod) {
    case FillMethod::None: break;
    // A bar 200 wide at x 10 with fill 0.25 becomes 50 wide; with origin 1 it moves to x 160 and
    // so stays against the right edge.
    case FillMethod::Horizontal: {
      const float w = rect.z * fill;
      if (image.fillOrigin == 1) rect.x += rect.z - w;
      rect.z = w;
      break;
    }
    case FillMethod::Vertical: {
      const float h = rect.w * fill;
      // y grows downwards here, so filling from the bottom means moving the top edge down by the
      // empty part.
      if (image.fillOrigin == 0) rect.y += rect.w - h;  // from the bottom
      rect.w = h;
      break;
    }
    case FillMethod::Radial360: {
      // Origins 0 bottom, 1 right, 2 top, 3 left, as turns clockwise from the top.
      static constexpr float kStart[] = {0.5f, 0.25f, 0.0f, 0.75f};
      // The clamp keeps an origin out of range from reading past the table.
      const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
      p.out.radial(rect, color, fill, radius, start, image.fillClockwise);
      // Leaves before the lift and the outline, which a radial fill does not get.
      return;
    }
  }
  // Pressed and disabled buttons lose the lift, so a press seems to push the button down.
  if (e.button && e.button->interactable() && !ui.isPressed(*e.button))
    p.out.panel(rect + glm::vec4(0, 3.0f * e.unit, 0, 0), kShadow * color.a, radius);  // a lift under buttons
  // The outline is a larger panel under the image, of which only the rim shows when the image is
  // opaque. Adding the width to the radius keeps both curves concentric.
  if (image.outline > 0.0f) {
    const float w = image.outline * e.unit;
    p.out.panel(rect + glm::vec4(-w, -w, 2 * w, 2 * w), glm::vec4(image.outlineColor), radius + w);
  }
  p.out.panel(rect, color, radius);
}

void paintText(Painter& p, const platform::UiElement& e) {
  const platform::Text& t = *e.text;
  if (t.text.empty()) return;
  const glm::vec4 rect = p.topLeft(e.rect);
  const float size = t.fontSize * e.unit;
  // The alignment counts through a 3 by 3 grid row by row: 5 is row 1, column 2, so middle right.
  const int column = int(t.alignment) % 3, row = int(t.alignment) / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  // The wrap width is at least one font size, even in a narrower rect. The span points into the
  // batch's buffer and serves both passes below, so no other wrap may come between.
  const auto lines = p.out.wrap(t.text, size, std::max(rect.z, size));
  const float height = Font::lineHeight(size) * float(lines.size());
  const float x = alignedX(rect, align);
  const float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.w - height) * 0.5f : rect.y + rect.w - height;
  const float weight = t.bold ? 0.09f : 0.02f;
  // At a size of 40 pixels the shadow falls 2 down and 1 to the right; small text still gets a
  // full pixel down.
  const float drop = std::max(1.0f, size * 0.05f);
  // The shadow goes in first so that the text covers it, and its extra weight lets it show a
  // little around the letters.
  p.out.lines(lines, {x + drop * 0.5f, y + drop}, size, kShadow * t.color.a, align, weight + 0.04f);
  p.out.lines(lines, {x, y}, size, t.color, align, weight);
}

void paintAds(Painter& p, const platform::AdOverlay& ads) {
  // Based on the shorter side, so the ads keep their size when the screen turns: both 1920 by 1080
  // and 1080 by 1920 give 1.5.
  const float u = std::min(p.width, p.height) / 720.0f;  // pixels per reference unit of the ads
  if (ads.banner) {
    const glm::vec4 r = p.fromFractions(ads.banner->rect);
    const auto& c = ads.banner->color;
    // Raises a more transparent banner colour to 0.9 so that what lies behind hardly shows
    // through.
    p.out.panel(r, {c.r, c.g, c.b, std::max(c.a, 0.9f)});
    p.out.panel({r.x + 6 * u, r.y + r.w * 0.5f - 11 * u, 34 * u, 22 * u}, kAdAccent, 4 * u);
    // 23 is the middle of the badge: its left edge at 6 plus half its width of 34.
    p.out.text(ads.banner->label, {r.x + 23 * u, r.y + r.w * 0.5f - 9 * u}, 15 * u, kAdInk, TextAlign::Center, 0.1f);
    p.out.text("Motorcade: drive the city in style", {r.x + r.z * 0.5f, r.y + r.w * 0.5f - 11 * u}, 20 * u, kWhite,
               TextAlign::Center, 0.05f);
  }
  if (ads.fullScreen) {
    const auto& ad = *ads.fullScreen;
    p.out.panel({0, 0, float(p.width), float(p.height)}, kAdBackdrop);
    // The offsets are half the card's 600 by 340, which centres it on the screen.
    const glm::vec4 card{p.width * 0.5f - 300 * u, p.height * 0.5f - 170 * u, 600 * u, 340 * u};
    p.out.panel(card, kAdCard, 22 * u);
    p.out.text(ad.format == platform::AdFormat::Rewarded ? "Watch to the end for your reward" : "Sponsored",
               {card.x + card.z * 0.5f, card.y + 40 * u}, 26 * u, kAdInk, TextAlign::Center, 0.05f);
    p.out.text(ad.networkName.empty() ? "Simulated ad network" : ad.networkName,
               {card.x + card.z * 0.5f, card.y + 150 * u}, 40 * u, kAdInk, TextAlign::Center, 0.12f);
    char left[32];
    // Rounding up shows 4.2 seconds as 5 and keeps the count at 1 or more until the time is really
    // over; max turns a negative rest into 0.
    std::snprintf(left, sizeof left, "%d", int(std::ceil(std::max(ad.secondsLeft, 0.0f))));
    p.out.text(ad.secondsLeft > 0 ? std::string(left) + " s" : "You can close the ad now",
               {card.x + card.z * 0.5f, card.y + 250 * u}, 24 * u, kAdInk, TextAlign::Center);
    // The "Ad" label at the top left, the close control where the network put it.
    p.out.panel({16 * u, 16 * u, 48 * u, 28 * u}, kAdAccent, 6 * u);
    p.out.text(ad.label, {40 * u, 19 * u}, 20 * u, kAdInk, TextAlign::Center, 0.1f);
    const glm::vec4 close = p.fromFractions(ad.closeRect);
    // Faint during the countdown and nearly solid after it, on the same test that changes the
    // message above. Half the shorter side as radius makes a square rect a disc.
    p.out.panel(close, {1, 1, 1, ad.secondsLeft > 0 ? 0.35f : 0.95f}, std::min(close.z, close.w) * 0.5f);
    p.out.textInRect("X", close, std::min(close.z, close.w) * 0.6f, kAdInk, TextAlign::Center, 0.12f);
  }
  // Comes last, so the debugger lies over a banner or a full-screen ad that is up at the same
  // time.
  if (ads.debuggerOpen) {
    const glm::vec4 sheet{p.width * 0.1f, p.height * 0.08f, p.width * 0.8f, p.height * 0.84f};
    p.out.panel({0, 0, float(p.width), float(p.height)}, {0, 0, 0, 0.55f});
    p.out.panel(sheet, kAdCard, 16 * u);
    p.out.text("Mediation debugger", {sheet.x + 24 * u, sheet.y + 20 * u}, 30 * u, kAdInk, TextAlign::Left, 0.1f);
    if (ads.testIdentifiers)
      p.out.text("test identifiers", {sheet.x + sheet.z - 24 * u, sheet.y + 28 * u}, 18 * u, kAdInk, TextAlign::Right);
    // The first row starts below the title, and each row moves down by a fixed 34 units whatever
    // its text.
    float y = sheet.y + 76 * u;
    for (const auto& line : ads.debuggerLines) {
      p.out.text(line.format, {sheet.x + 24 * u, y}, 20 * u, kAdInk, TextAlign::Left, 0.08f);
      p.out.text(line.adUnitId, {sheet.x + 160 * u, y}, 20 * u, kAdInk);
      p.out.text(line.state, {sheet.x + sheet.z - 24 * u, y}, 20 * u, kAdInk, TextAlign::Right);
      y += 34 * u;
    }
    const glm::vec4 close = p.fromFractions(ads.debuggerCloseRect);
    p.out.panel(close, kAdInk, std::min(close.z, close.w) * 0.5f);
    p.out.textInRect("X", close, std::min(close.z, close.w) * 0.6f, kWhite, TextAlign::Center, 0.12f);
  }
}

// The on-screen stick of touch mode: a ring where the thumb went down and a knob under it; at
// rest, a faint ring in the stick's zone says where to put the thumb.
void paintTouchStick(Painter& p, const platform::Input& input) {
  const platform::TouchStick& stick = input.touchStick();
  if (!input.touchStickShown()) return;
  const float r = stick.radius;
  const float a = input.touchLayout().opacity;
  // At rest in the zone's lower corner on the screen's edge.
  const float restX = input.touchLayout().leftHanded ? stick.zoneMax.x - r * 1.6f : stick.zoneMin.x + r * 1.6f;
  // With a radius of 100 the centre lies 160 from the zone's edges, which leaves a gap of 60
  // beside the ring.
  const glm::vec2 rest{restX, stick.zoneMin.y + r * 1.6f};
  const glm::vec2 origin = stick.active ? stick.origin : rest;
  // A value of length 1 puts the knob's centre on the ring's outer edge. The sum is still in
  // coordinates with y upwards; disc does the flip.
  const glm::vec2 knob = stick.active ? origin + stick.value * r : origin;
  auto disc = [&](glm::vec2 c, float radius, glm::vec4 color) {
    p.out.panel({c.x - radius, float(p.height) - c.y - radius, 2 * radius, 2 * radius}, color, radius);
  };
  // The ring is two discs: a dark one at 92% of the radius over a white one, so the outer 8% stays
  // as a light rim.
  disc(origin, r, {1, 1, 1, a * (stick.active ? 0.18f : 0.10f)});
  disc(origin, r * 0.92f, {0.11f, 0.14f, 0.20f, a * (stick.active ? 0.30f : 0.18f)});
  disc(knob, r * 0.42f, {1, 1, 1, a * (stick.active ? 0.75f : 0.35f)});
}

}  // namespace

void paintUi(platform::Engine& engine, int width, int height, UiBatch& out, std::vector<MapSpot>* maps,
             platform::AdOverlay* adScratch) {
  Painter p{out, width, height};
  // Done before looking for a UiSystem, so without one the caller gets an empty list rather than
  // old spots.
  if (maps) maps->clear();
  if (const auto* ui = engine.system<platform::UiSystem>()) {
    for (const platform::UiElement& e : ui->layout()) {
      if (e.image) paintImage(p, e, *ui);
      // The vertex count is taken after the element's image and before its text. Drawing the batch
      // up to it, then the map, then the rest puts the map over its panel but under the label and
      // all later elements.
      if (e.image && maps && e.image->sprite == "minimap") maps->push_back({p.topLeft(e.rect), out.vertices().size()});
      if (e.text) paintText(p, e);
    }
  }
  paintTouchStick(p, engine.input());
  if (const auto* ads = engine.system<platform::SimulatedAdNetwork>()) {
    platform::AdOverlay local;
    // The caller's overlay is filled when there is one, and its contents remain readable after the
    // call; otherwise a local one serves.
    platform::AdOverlay& overlay = adScratch ? *adScratch : local;
    ads->overlay(overlay);
    paintAds(p, overlay);
  }
}

}  // namespace render
