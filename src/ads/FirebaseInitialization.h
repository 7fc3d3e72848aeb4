#pragma once
#include "platform/core/Component.h"

/// Starts the analytics service: checks its dependencies when it first runs, then brings up
/// the default instance, or writes the error line when something is missing.
class FirebaseInitialization : public platform::Component {
 protected:
  void onStart() override;
};
