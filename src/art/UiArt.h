#pragma once

#include "core/Types.h"
#include "engine/Render.h"

#include <string>

namespace kd::art {

struct PanelTextureDef {
    std::string name = "panel";
    int width = 256;
    int height = 64;
    float radius = 24.0f; // corner radius, pixels
    Color top{1.0f, 1.0f, 1.0f, 1.0f};
    Color bottom{0.86f, 0.86f, 0.86f, 1.0f};
    float border = 0.0f; // pixels; 0 for none
    Color borderColor{1.0f, 1.0f, 1.0f, 0.35f};
};

// A rounded box with a vertical gradient and an optional inner border, for bars, pills and buttons.
// Mostly white so an Image's colour can tint it.
TexturePtr makePanelTexture(const PanelTextureDef& def = {});

struct BackdropTextureDef {
    std::string name = "backdrop";
    int width = 320;
    int height = 180;
    Color centre{0.09f, 0.16f, 0.14f, 1.0f};
    Color edge{0.02f, 0.03f, 0.04f, 1.0f};
};

// A full-screen backdrop: a soft radial glow from the centre out to dark edges, with a faint dither so
// the gradient does not band when stretched.
TexturePtr makeBackdropTexture(const BackdropTextureDef& def = {});

} // namespace kd::art
