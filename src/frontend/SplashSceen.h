#pragma once
#include "platform/core/Component.h"

/// The first scene's only behaviour: 2.5 s of scaled time, then a plain load of "MainMenu".
class SplashSceen : public platform::Component {
 protected:
  void onStart() override;

 private:
  platform::Sequence loadMenuLater();
};
