/*
 * Builds a JSON snapshot of the engine's objects afresh on each call, reading the engine and
 * changing nothing in it, and can write that snapshot to a file as text.
 */
#include "app/ScreenDump.h"

#include "engine/Engine.h"

#include <fstream>

namespace kd {

nlohmann::ordered_json screenDump(const Engine& engine, long frame) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& object : engine.objects()) {
        // An object marked destroyed can still be in the engine's list, so it is left out here, as
        // such components are below.
        if (object->destroyed()) continue;
        const Vec3 world = object->transform().position();
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        for (const auto& component : object->components())
            if (!component->destroyed()) components.push_back(component->typeName());
        const auto screen = engine.screenPointOf(*object);
        objects.push_back({
            {"name", object->name()},
            {"tag", object->tag()},
            {"active", object->activeInHierarchy()},
            {"world", {world.x, world.y, world.z}},
            {"screen", screen ? nlohmann::ordered_json{screen->x, screen->y} : nlohmann::ordered_json(nullptr)},
            {"components", std::move(components)},
        });
    }
    return {{"screen", engine.activeSceneName()}, {"frame", frame}, {"objects", std::move(objects)}};
}

bool writeScreenDump(const Engine& engine, long frame, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << screenDump(engine, frame).dump(2) << '\n';
    // Closing flushes what is still buffered, so a write that fails only at that point also shows
    // in the state returned.
    out.close();
    return static_cast<bool>(out);
}

} // namespace kd
