#include "engine/audio/StreamReader.h"

#include <algorithm>
#include <utility>

namespace kd {

StreamReader::StreamReader(AudioClipPtr clip) : clip_(std::move(clip)), blocks_(2 * kBlock, 0.0f) { restart(); }

void StreamReader::restart() {
    stream_ = clip_->openStream();
    made_ = 0;
}

// The block just made goes to the second half; the first half keeps the one before it.
void StreamReader::makeNextBlock() {
    std::copy(blocks_.begin() + kBlock, blocks_.end(), blocks_.begin());
    stream_->next(blocks_.data() + kBlock, static_cast<std::size_t>(kBlock));
    made_ += kBlock;
}

float StreamReader::at(std::int64_t index) {
    if (index < made_ - 2 * kBlock) restart();
    while (index >= made_) makeNextBlock();
    return blocks_[static_cast<std::size_t>(index - (made_ - 2 * kBlock))];
}

void StreamReader::read(float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = at(readNext_++);
}

} // namespace kd
