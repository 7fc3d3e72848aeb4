/*
 * Lays out the title card, a full-screen backdrop on its own canvas with the stripes and texts as
 * its children. The card is returned so that callers can add to it, as buildTitleScene does with
 * the loading bar.
 */
#include "content/TitleCard.h"

#include "content/LoadingOverlay.h"
#include "content/UiBuilder.h"

namespace content {

namespace {
constexpr platform::Color kBackdrop = platform::rgba32(24, 34, 52);
constexpr platform::Color kStripe = platform::rgba32(232, 176, 48);
constexpr platform::Color kGold = platform::rgba32(255, 210, 90);
constexpr platform::Color kSoft = platform::rgba32(200, 208, 222);
}  // namespace

platform::GameObject& buildTitleCard(platform::Scene& scene) {
  auto& canvas = ui::canvas(scene, "TitleCanvas", 0);
  auto& card = ui::image(scene, "TitleCard", canvas.gameObject(), ui::kFill, kBackdrop).gameObject();
  // Positions count from the card's centre with y upwards: the stripes at 150 and -50 frame the
  // title and subtitle.
  ui::image(scene, "TitleStripe", card, {{0.5f, 0.5f}, {0, 150}, {520, 6}}, kStripe);
  auto& title = ui::label(scene, "TitleText", card, {{0.5f, 0.5f}, {0, 80}, {900, 120}}, "MOTORCADE", 96, kGold);
  title.bold = true;
  ui::label(scene, "TitleSubtitle", card, {{0.5f, 0.5f}, {0, 0}, {900, 50}}, "Chief of Security", 34, kSoft);
  ui::image(scene, "TitleStripeLow", card, {{0.5f, 0.5f}, {0, -50}, {520, 6}}, kStripe);
  return card;
}

void buildTitleScene(platform::Scene& scene) { addLoadingProgressBar(scene, buildTitleCard(scene)); }

}  // namespace content
