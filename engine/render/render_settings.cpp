/*
 * Puts every static look value back to the literal its in-class initializer holds, so a default
 * changed in one of the two places has to be changed in the other too.
 */
#include "engine/render/render_settings.hpp"

namespace engine {

void RenderSettings::Reset() {
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = {0.68f, 0.76f, 0.85f, 1.0f};
    fogStartDistance = 60.0f;
    fogEndDistance = 400.0f;
    fogDensity = 0.01f;
    ambientLight = {0.38f, 0.4f, 0.46f, 1.0f};
    shadows = true;
    shadowDistance = 120.0f;
    shadowResolution = 1024;
    mipmaps = true;
    effects = true;
    skyMode = SkyMode::Gradient;
    skyTopColor = {0.22f, 0.42f, 0.78f, 1.0f};
    skyHorizonColor = {0.7f, 0.8f, 0.92f, 1.0f};
    skyGroundColor = {0.35f, 0.34f, 0.32f, 1.0f};
}

}  // namespace engine
