#pragma once

#include <span>

namespace kd {

// DejaVu Sans, regular and bold, compiled into the program from the font package at build time (see
// kd_embed_file in CMakeLists.txt): text reads no font file at run time, and a phone has none to read.
extern const std::span<const unsigned char> kSansRegularFont;
extern const std::span<const unsigned char> kSansBoldFont;

} // namespace kd
