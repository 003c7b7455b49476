#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kd {

// A screen layout fault (a missing object, bar or text the code must have): fail at once, naming it.
// Stays on in release builds, where a silent null would only crash later and further away.
inline void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "layout: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace kd
