// The generator's own source of random numbers. A fixed algorithm
// (SplitMix64) with no library distribution on top, so that one seed gives
// the same program on every machine and with every standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelgen {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t mixed = state_;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
        return mixed ^ (mixed >> 31);
    }

    // A number from 0 to bound - 1; bound 0 gives 0. The slight bias of the
    // remainder does not matter for test programs, and it is the same
    // everywhere.
    std::size_t Below(std::size_t bound) {
        return bound == 0 ? 0 : static_cast<std::size_t>(Next() % bound);
    }

    // A number from low to high, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1)));
    }

    // True in `percent` cases out of a hundred.
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

    template <typename T>
    const T &Pick(const std::vector<T> &items) {
        return items[Below(items.size())];
    }

private:
    std::uint64_t state_;
};

} // namespace zelgen
