#pragma once

namespace kd::art {

// An axis-aligned box, its corners by name. Each user says whether its edges belong to it.
struct Box {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

} // namespace kd::art
