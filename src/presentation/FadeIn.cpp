/*
 * Records the alpha of each mesh and text in its object's tree on waking, then scales those alphas
 * from 0 to full as t_ runs from 0 to 1, starting again at each enabling.
 */
#include "presentation/FadeIn.h"

#include "engine/Engine.h"
#include "engine/Render.h"

namespace kd {

namespace {

void collect(GameObject& o, std::vector<std::pair<MeshRenderer*, float>>& meshes,
             std::vector<std::pair<TextMesh*, float>>& texts) {
    for (MeshRenderer* r : o.getComponents<MeshRenderer>()) meshes.emplace_back(r, r->material.color.a);
    for (TextMesh* t : o.getComponents<TextMesh>()) texts.emplace_back(t, t->color.a);
    for (GameObject* child : o.children()) collect(*child, meshes, texts);
}

} // namespace

// The panel is whole when it first wakes, so its pieces are gathered once.
void FadeIn::awake() { collect(gameObject(), meshes_, texts_); }

void FadeIn::onEnable() {
    t_ = 0.0f;
    apply();
}

void FadeIn::update() {
    if (t_ >= 1.0f) return;
    // At 0.2 s a frame of 0.05 s adds 0.25; a duration of 0 or less ends the fade at once.
    t_ = seconds > 0.0f ? t_ + engine().time().unscaledDeltaTime / seconds : 1.0f;
    apply();
}

void FadeIn::apply() {
    const float k = smoothstep(0.0f, 1.0f, t_);
    for (auto& [mesh, alpha] : meshes_) mesh->material.color.a = alpha * k;
    for (auto& [text, alpha] : texts_) text->color.a = alpha * k;
}

} // namespace kd
