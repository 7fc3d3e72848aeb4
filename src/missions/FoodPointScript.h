#pragma once
#include "platform/core/Component.h"

/// Marks the place on the table where the food is put down. No behaviour of its own.
class FoodPointScript : public platform::Component {};
