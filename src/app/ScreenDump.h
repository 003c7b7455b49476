#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kd {

class Engine;

// The active screen as data: {"screen": NAME, "frame": N, "objects": [{"name", "tag", "active",
// "world": [x, y, z], "screen": [x, y] or null, "components": [type names]}, ...]}, every object in creation
// order, kept-alive ones included. Screen points are reference pixels, origin bottom-left, as in input scripts.
nlohmann::ordered_json screenDump(const Engine& engine, long frame);

// Writes screenDump() to `path`, indented; false when the file cannot be written.
bool writeScreenDump(const Engine& engine, long frame, const std::string& path);

} // namespace kd
