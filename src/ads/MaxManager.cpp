/*
 * Forwards the game's ad requests to one shared ad service through class-level state. Creating a
 * component stores the service and log for the static operations and starts the SDK if needed; the
 * operations check the pointer first, and the last component destroyed clears it.
 */
#include "ads/MaxManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/services/AdService.h"

void MaxManager::onCreate() {
  ++live_;
  service_ = scene().services().ads;
  log_ = &log();
  // When a later scene creates a manager and the SDK is already up, just the pointers change.
  // Otherwise the key has to be set before initializeSdk.
  if (!service_ || service_->isInitialized()) return;
  service_->setSdkKey(MaxSdkKey);
  service_->initializeSdk();
}

void MaxManager::onDestroy() {
  // With one persistent manager and one in a scene, live_ is 2; unloading the scene takes it to 1
  // and the pointers stay.
  if (--live_ > 0) return;
  service_ = nullptr;
  log_ = nullptr;
}

void MaxManager::LoadInstersitial() {
  if (service_ && !service_->isInterstitialReady(InterstitialAdUnitId))
    service_->loadInterstitial(InterstitialAdUnitId);
}

void MaxManager::ShowInterstitial() {
  if (service_ && service_->isInterstitialReady(InterstitialAdUnitId)) service_->showInterstitial(InterstitialAdUnitId);
}

void MaxManager::LoadRewardedAd() {
  if (service_ && !service_->isRewardedAdReady(RewardedAdUnitId)) service_->loadRewardedAd(RewardedAdUnitId);
}

void MaxManager::ShowRewardedAd() {
  if (service_ && service_->isRewardedAdReady(RewardedAdUnitId)) service_->showRewardedAd(RewardedAdUnitId);
}

bool MaxManager::IsVideoLoaded() { return service_ && service_->isRewardedAdReady(RewardedAdUnitId); }

void MaxManager::CreateBanner() {
  if (!service_) return;
  // log_ needs no check of its own, as it is set and cleared together with service_.
  log_->info("Creating Banner.......");
  service_->createBanner(BannerAdUnitId, platform::BannerPosition::TopCenter);
  service_->setBannerBackgroundColor(BannerAdUnitId, platform::AdColor{0, 0, 0, 1});
}

void MaxManager::ShowBannerNow() {
  if (service_) service_->showBanner(BannerAdUnitId);
}

void MaxManager::HideBannerNow() {
  if (service_) service_->hideBanner(BannerAdUnitId);
}

void MaxManager::DestroyBanner() {
  if (service_) service_->destroyBanner(BannerAdUnitId);
}

void MaxManager::ShowNetworkDebugger() {
  if (service_) service_->showMediationDebugger();
}
