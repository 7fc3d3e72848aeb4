#include "render/MapLabels.h"

#include <algorithm>

#include "render/Font.h"

namespace render {

namespace {
constexpr float kShareOfMap = 0.065f;  // of the map's longer edge, at text size 1
constexpr float kLegibleFloor = 12.0f;  // pixels at text size 1
constexpr float kPad = 3.0f;            // pixels of backing round the name
}  // namespace

float mapLabelPixels(glm::vec4 rect, float textScale) {
  return std::max(kLegibleFloor, std::max(rect.z, rect.w) * kShareOfMap) * std::max(textScale, 1.0f);
}

void paintMapLabels(std::span<const MapLabelSpot> labels, glm::vec4 rect, const glm::mat4& worldToMap, float textScale,
                    UiBatch& out) {
  const float px = mapLabelPixels(rect, textScale);
  const float dot = px * 0.6f;
  for (const MapLabelSpot& label : labels) {
    if (!label.text || label.text->empty()) continue;
    const glm::vec4 c = worldToMap * glm::vec4(label.at, 1.0f);
    glm::vec2 p(rect.x + (c.x * 0.5f + 0.5f) * rect.z, rect.y + (0.5f - c.y * 0.5f) * rect.w);
    if (p.x < rect.x || p.y < rect.y || p.x > rect.x + rect.z || p.y > rect.y + rect.w) continue;
    // A place by the edge keeps its dot whole on the map.
    const float r = dot * 0.5f + 1;
    p = glm::clamp(p, glm::vec2(rect.x + r, rect.y + r), glm::vec2(rect.x + rect.z - r, rect.y + rect.w - r));
    const float width = Font::measure(*label.text, px) + 2 * kPad;
    const float height = Font::lineHeight(px) + kPad;
    // Beside the dot on the right, or on the left where the right has no room; then kept inside.
    float x = p.x + dot * 0.5f + 2.0f;
    if (x + width > rect.x + rect.z) x = p.x - dot * 0.5f - 2.0f - width;
    x = std::clamp(x, rect.x, std::max(rect.x, rect.x + rect.z - width));
    const float y = std::clamp(p.y - height * 0.5f, rect.y, std::max(rect.y, rect.y + rect.w - height));
    out.panel({p.x - r, p.y - r, 2 * r, 2 * r}, {0.05f, 0.05f, 0.06f, 0.9f}, r);
    out.panel({p.x - dot * 0.5f, p.y - dot * 0.5f, dot, dot}, glm::vec4(label.color, 1.0f), dot * 0.5f);
    out.panel({x, y, width, height}, {0.05f, 0.06f, 0.08f, 0.72f}, 4.0f);
    out.text(*label.text, {x + kPad, y + kPad * 0.5f}, px, {1, 1, 1, 1}, TextAlign::Left, 0.1f);
  }
}

}  // namespace render
