#include "presentation/AlertPopup.h"

#include "engine/Engine.h"
#include "engine/UI.h"

namespace kd {

namespace {

constexpr const char* kAlertResource = "Alert";
constexpr const char* kAlertTextName = "AlertText";
// The card holds about this many characters at its text's standing size; a longer message is set smaller.
constexpr std::size_t kCardCharacters = 30;

} // namespace

GameObject* showAlert(Engine& engine, GameObject* parent, const std::string& message) {
    GameObject* alert = engine.instantiate(kAlertResource);
    if (!alert) return nullptr;
    for (GameObject* child : alert->children()) {
        auto* text = child->name() == kAlertTextName ? child->getComponent<Text>() : nullptr;
        if (!text || message.empty()) continue;
        text->text = message;
        if (message.size() > kCardCharacters)
            text->fontSize =
                static_cast<int>(static_cast<std::size_t>(text->fontSize) * kCardCharacters / message.size());
    }
    if (parent) alert->setParent(parent, false);
    return alert;
}

std::string lockedMessage(const std::string& what) { return what + " is locked: buy it in the shop"; }

} // namespace kd
