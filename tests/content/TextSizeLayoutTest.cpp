#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/GamePlayFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::UiRect;

bool onScreen(const UiRect& r, const platform::Screen& s) {
  const float e = 0.5f;
  return r.min.x >= -e && r.min.y >= -e && r.max.x <= float(s.width) + e && r.max.y <= float(s.height) + e;
}

bool overlap(const UiRect& a, const UiRect& b) {
  const float e = 0.5f;
  return a.min.x < b.max.x - e && b.min.x < a.max.x - e && a.min.y < b.max.y - e && b.min.y < a.max.y - e;
}


// Every element of every canvas of a scene, shown or not, laid out at the engine's text scale.
std::map<const GameObject*, UiRect> layoutOf(const platform::Scene& scene) {
  std::map<const GameObject*, UiRect> out;
  for (const auto& o : scene.objects())
    if (o->getComponent<RectTransform>() && o->getComponentInParent<platform::Canvas>())
      out[o.get()] = RectTransform::placementOf(*o).rect;
  return out;
}

class TextSizeLayoutTest : public testing_support::GamePlayFixture {
 public:
  // Every scene the player sees, with its texts at 150 %: what was on the screen stays on it,
  // and no two elements side by side come to overlap.
  void checkScene(const char* sceneName) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{780, 360}}) {
      SCOPED_TRACE(std::string(sceneName) + " at " + std::to_string(w) + "x" + std::to_string(h));
      engine->screen() = {};
      engine->screen().width = w;
      engine->screen().height = h;
      const auto normal = layoutOf(scene());
      engine->screen().textScale = 1.5f;
      const auto large = layoutOf(scene());
      int grown = 0;
      for (const auto& [object, rect] : normal) {
        if (large.at(object).size().x > rect.size().x * 1.2f) ++grown;
        if (!onScreen(rect, engine->screen())) continue;
        EXPECT_TRUE(onScreen(large.at(object), engine->screen())) << object->name() << " leaves the screen";
      }
      EXPECT_GT(grown, 0) << "nothing grew with the text size";
      for (const auto& [a, ra] : normal) {
        for (const auto& [b, rb] : normal) {
          // Elements off the screen at first (markers the game moves about) are left out.
          if (a >= b || a->parent() != b->parent() || overlap(ra, rb) ||
              !onScreen(ra, engine->screen()) || !onScreen(rb, engine->screen()))
            continue;
          EXPECT_FALSE(overlap(large.at(a), large.at(b))) << a->name() << " and " << b->name() << " overlap";
        }
      }
    }
  }
};

TEST_F(TextSizeLayoutTest, TheGamePlayScreensFitAtTheLargestTextSize) {
  startLevel(1);
  step();
  checkScene(content::kGamePlayScene);
}

TEST_F(TextSizeLayoutTest, TheMenusFitAtTheLargestTextSize) {
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  step();
  checkScene(content::kMainMenuScene);
}

}  // namespace
