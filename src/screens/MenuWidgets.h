#pragma once

// The look the front-end screens share: the dark pitch backdrop, the header strip, chunky buttons with a
// drop edge, and icon badges. Built on the layout helpers of UiBuild.h.

#include "art/MenuArt.h"
#include "art/PieceArt.h"
#include "screens/UiBuild.h"

#include <functional>
#include <string>

namespace kd::ui {

namespace palette {
inline constexpr Color kInk{1.0f, 1.0f, 1.0f, 0.97f};
inline constexpr Color kDim{1.0f, 1.0f, 1.0f, 0.68f};
inline constexpr Color kAccent{0.55f, 0.90f, 0.45f, 1.0f};
inline constexpr Color kGold{1.0f, 0.84f, 0.32f, 1.0f};
inline constexpr Color kGreen{0.22f, 0.70f, 0.34f, 1.0f};
inline constexpr Color kBlue{0.22f, 0.50f, 0.90f, 1.0f};
inline constexpr Color kOrange{0.95f, 0.62f, 0.16f, 1.0f};
inline constexpr Color kRed{0.88f, 0.30f, 0.30f, 1.0f};
inline constexpr Color kPurple{0.56f, 0.38f, 0.86f, 1.0f};
inline constexpr Color kSlate{0.26f, 0.32f, 0.42f, 1.0f};
} // namespace palette

// A sprite named `name` of the texture that `make` draws, made the first time `key` (artKey) is asked for
// and painted when first drawn: `make` must hold what it uses by value.
SpritePtr cachedSprite(GameAssets& assets, const std::string& key, const std::function<TexturePtr()>& make,
                       const std::string& name = {});
SpritePtr iconSprite(GameAssets& assets, art::MenuIcon icon, int size = 128);
// The flat ball picture, `size` pixels square.
SpritePtr ballIconSprite(GameAssets& assets, int size, const std::string& name);
// A soft round shadow with `opacity` at its centre.
SpritePtr shadowSprite(GameAssets& assets, const std::string& name, float opacity);
// A disc's top as a badge.
SpritePtr discTopSprite(GameAssets& assets, const art::DiscTopDef& def);

// The screen's root "Canvas" with the backdrop and the faint pitch markings behind everything else.
GameObject* frontEndCanvas(Engine& engine, GameAssets& assets);
// A dark strip across the top, `height` layout pixels tall.
GameObject* headerStrip(Engine& engine, GameAssets& assets, GameObject* canvas, float height);
struct ShadowedTextDef {
    std::string name;
    Box box;
    std::string value;
    int size = 30; // font size, layout pixels
    Color color = palette::kInk;
};
// Text with a soft drop shadow under it; returns the lit text's object, named `name`.
GameObject* shadowedText(Engine& engine, GameObject* parent, const ShadowedTextDef& def);
// A picture that takes no taps.
GameObject* picture(Engine& engine, GameObject* parent, const std::string& name, const Box& box, SpritePtr sprite,
                    Color color = colors::kWhite);

// The icon of a counterChip whose icon is `iconSize` layout pixels, drawn at twice that.
SpritePtr chipIcon(GameAssets& assets, art::MenuIcon icon, float iconSize);
struct CounterChipDef {
    std::string name; // of the text object that shows the number
    Box box;
    art::MenuIcon icon = art::MenuIcon::Coin;
    float iconSize = 52.0f; // layout pixels
    int fontSize = 30;
};
// A stored counter beside its icon on a dark chip; returns the text object that shows the number.
GameObject* counterChip(Engine& engine, GameAssets& assets, GameObject* header, const CounterChipDef& def);

// Roughly how wide `value` is drawn in the bold UI face at `fontSize`, layout pixels.
float approxTextWidth(const std::string& value, int fontSize);

struct ButtonDef {
    std::string name{}; // the object that takes the tap (input scripts click it by name)
    Box box{};
    Color color = palette::kSlate;
    float radius = -1.0f; // corner radius; < 0 for round ends
    std::string label{};  // optional caption
    int fontSize = 30;
    SpritePtr icon{}; // optional; leads the caption, or centred when there is none
    float iconSize = 44.0f;
    std::function<void()> onClick{};
};

// A raised button: a face in `color` with a lit top edge, standing on a darker edge that reads as its
// thickness. The face is the object named `def.name`, with the Button.
GameObject* raisedButton(Engine& engine, GameAssets& assets, GameObject* parent, const ButtonDef& def);

} // namespace kd::ui
