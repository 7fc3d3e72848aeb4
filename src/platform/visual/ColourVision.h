#pragma once
#include <glm/glm.hpp>

/// How colours look to players with a colour-vision deficiency, and how far apart two colours
/// look: for checking that markers stay apart for every player.
namespace platform::colour_vision {

enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };

/// sRGB 0..1 to linear light and back.
glm::vec3 toLinear(glm::vec3 srgb);
glm::vec3 toSrgb(glm::vec3 linear);

/// `srgb` as a dichromat sees it (Machado, Oliveira and Fernandes 2009, full severity).
glm::vec3 simulate(glm::vec3 srgb, Deficiency deficiency);

/// CIE L*a*b* (D65) of an sRGB colour.
glm::vec3 toLab(glm::vec3 srgb);
/// Perceived difference of two sRGB colours, CIE76 delta E: about 2.3 is just noticeable;
/// markers that must be told apart at a glance want 15 or more.
float deltaE(glm::vec3 a, glm::vec3 b);

}  // namespace platform::colour_vision
