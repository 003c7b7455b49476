#include "presentation/AlertPopup.h"

#include "engine/Engine.h"
#include "engine/UI.h"

namespace kd {

namespace {

constexpr const char* kAlertResource = "Alert";
constexpr const char* kAlertTextName = "AlertText";

} // namespace

GameObject* showAlert(Engine& engine, GameObject* parent, const std::string& message) {
    GameObject* alert = engine.instantiate(kAlertResource);
    if (!alert) return nullptr;
    if (!message.empty())
        for (GameObject* child : alert->children())
            if (auto* text = child->name() == kAlertTextName ? child->getComponent<Text>() : nullptr)
                text->text = message;
    if (parent) alert->setParent(parent, false);
    return alert;
}

std::string lockedMessage(const std::string& what) { return what + " is locked: buy it in the shop"; }

} // namespace kd
