#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kd {

// A list whose entries are made the first time they are read and kept after: the art of every team or
// ground, of which a screen shows only a few. Copies share the entries, so a list handed from one
// component to another makes each entry once. A list can also be given whole, from a vector. A list
// (with its copies) belongs to one thread.
template <class T> class LazyList {
public:
    // Makes the entry at `index`, 0 … size − 1.
    using Maker = std::function<T(int index)>;

    LazyList() = default;
    LazyList(std::vector<T> entries) : state_(std::make_shared<State>()) {
        for (T& entry : entries) state_->slots.emplace_back(std::move(entry));
    }
    LazyList(std::size_t size, Maker make) : state_(std::make_shared<State>()) {
        state_->slots.resize(size);
        state_->make = std::move(make);
    }

    std::size_t size() const { return state_ ? state_->slots.size() : 0; }
    bool empty() const { return size() == 0; }
    // The entry at `index` (< size()), made now if it was never read.
    const T& operator[](std::size_t index) const {
        std::optional<T>& slot = state_->slots.at(index);
        if (!slot) slot = state_->make(static_cast<int>(index));
        return *slot;
    }
    const T& front() const { return (*this)[0]; }
    // Whether the entry at `index` has been made.
    bool made(std::size_t index) const { return index < size() && state_->slots[index].has_value(); }

private:
    struct State {
        std::vector<std::optional<T>> slots;
        Maker make;
    };
    std::shared_ptr<State> state_;
};

// The list entry for `index`, or the first entry when an index read from stored data lies outside the
// list. The list (a vector or a LazyList) must not be empty.
template <class List> const auto& entryOrFirst(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : list.front();
}

} // namespace kd
