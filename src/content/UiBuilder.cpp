/*
 * Creates canvases and UI elements as scene objects and hands back references to their components
 * for the caller to adjust. Image and label both start from element, which turns a Place into a
 * rect transform, and button is an image with a Button component on it and a label as its child.
 */
#include "content/UiBuilder.h"

namespace content::ui {

platform::Canvas& canvas(platform::Scene& scene, const std::string& name, int sortOrder) {
  auto& canvas = scene.createObject(name).addComponent<platform::Canvas>();
  canvas.sortOrder = sortOrder;
  return canvas;
}

platform::GameObject& element(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                              const Place& place) {
  auto& object = scene.createObject(name, &parent);
  auto& rect = object.addComponent<platform::RectTransform>();
  // Any negative width means fill the parent: the anchors go to opposite corners, and the Place's
  // own anchor and size are ignored.
  if (place.size.x < 0.0f) {  // kFill
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
  } else {
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.sizeDelta = place.size;
  }
  rect.setAnchoredPosition(place.position);
  return object;
}

platform::Image& image(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                       const Place& place, platform::Color color, const std::string& sprite) {
  auto& img = element(scene, name, parent, place).addComponent<platform::Image>();
  img.color = color;
  img.sprite = sprite;
  return img;
}

platform::Text& label(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                      const Place& place, const std::string& text, float fontSize, platform::Color color) {
  auto& t = element(scene, name, parent, place).addComponent<platform::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

platform::Button& button(platform::Scene& scene, const std::string& name, platform::GameObject& parent,
                         const Place& place, const std::string& caption, platform::Color color,
                         std::function<void()> onClick) {
  auto& look = image(scene, name, parent, place, color);
  auto& b = look.gameObject().addComponent<platform::Button>();
  b.addListener(std::move(onClick));
  // The caption is sized from the button's height, so 90 units give a font size of 40.5. Place
  // must therefore carry a real height; kFill would yield a negative one.
  label(scene, name + "Text", look.gameObject(), kFill, caption, place.size.y * 0.45f);
  return b;
}

}  // namespace content::ui
