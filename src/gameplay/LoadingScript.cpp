/*
 * Passes fill between the two rings on each physics step while loading is on. The outer ring's
 * direction flag holds the phase, and it is cleared in the step that fills that ring.
 */
#include "gameplay/LoadingScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void LoadingScript::StartLoading() {
  if (wired(loadingBg, "loadingBg")) loadingBg->setActive(true);
  // Set even when the background is not wired, so the rings still turn without it.
  isLoadingStart = true;
}

void LoadingScript::StopLoading() {
  if (wired(loadingBg, "loadingBg")) loadingBg->setActive(false);
  isLoadingStart = false;
}

void LoadingScript::onPhysicsStep() {
  if (!isLoadingStart || !wired(loading_OutterCircle_Image, "loading_OutterCircle_Image") ||
      !wired(loading_InnerCircle_Image, "loading_InnerCircle_Image"))
    return;
  auto& outer = *loading_OutterCircle_Image;
  auto& inner = *loading_InnerCircle_Image;
  // 0.8 of a full ring per second: a step of 0.02 s moves 0.016, so an empty ring is full after
  // 1.25 s.
  const float k = 0.8f * time().fixedDeltaTime();
  if (outer.fillClockwise) {
    outer.setFillAmount(outer.fillAmount() + k);
    inner.setFillAmount(inner.fillAmount() - k);
  } else {
    inner.setFillAmount(inner.fillAmount() + k);
    outer.setFillAmount(outer.fillAmount() - k);
  }
  // The fill is clamped, so a full outer ring reads exactly 1.
  if (outer.fillAmount() == 1.0f) outer.fillClockwise = false;
}

void LoadingScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("loadingBg", loadingBg);
  out.require("loading_OutterCircle_Image", loading_OutterCircle_Image);
  out.require("loading_InnerCircle_Image", loading_InnerCircle_Image);
}
