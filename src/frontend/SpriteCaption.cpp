/*
 * Copies the shown sprite's name into the Text each frame, or clears it when there is no sprite.
 */
#include "frontend/SpriteCaption.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

#include <cctype>

namespace kd {

void SpriteCaption::lateUpdate() {
    auto* text = gameObject().getComponent<Text>();
    if (!text || !source) return;
    std::string name = source->sprite ? source->sprite->name : std::string{};
    // toupper is undefined for negative chars, hence the cast.
    if (upperCase)
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text->text = std::move(name);
}

} // namespace kd
