#pragma once
#include "platform/core/Component.h"

/// Marks the family home's front door zone. No behaviour of its own.
class GoHomeDetectorScript : public platform::Component {};
