#pragma once

#include <vector>

namespace kd {

// The list entry for `index`, or the first entry when an index read from stored data lies outside the
// list. The list must not be empty.
template <class T>
const T& entryOrFirst(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : list.front();
}

} // namespace kd
