#pragma once

#include "engine/Audio.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kd {

// One voice's way through a streamed clip. Samples are counted from the clip's start and run on past its
// end into the next time round (index i is sample i mod length of the clip). The reader keeps the last two
// blocks it made, so a mixer may step back a little (a frame that starts half a sample early); reading
// further back starts the stream again from the beginning and makes its way forward.
class StreamReader {
public:
    explicit StreamReader(AudioClipPtr clip);

    // Sample `index`, 0 or more.
    float at(std::int64_t index);
    // The next `count` samples after the last one read in order.
    void read(float* out, std::size_t count);

    // Samples made at a time.
    static constexpr std::int64_t kBlock = 1024;

private:
    void restart();
    void makeNextBlock();

    AudioClipPtr clip_;
    std::unique_ptr<SampleStream> stream_;
    std::vector<float> blocks_; // two blocks: the one before `made_ - kBlock` and the last made
    std::int64_t made_ = 0;     // samples the stream has made
    std::int64_t readNext_ = 0; // where read() goes on from
};

} // namespace kd
