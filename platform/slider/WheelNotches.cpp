/*
 * Turns raw wheel units into whole notches, and notches into a signed slider distance. Add carries
 * the remainder from call to call in left_, while WheelMove keeps no state. Both work in 64 bits
 * and narrow to int last.
 */
#include "platform/slider/WheelNotches.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform::slider {

int WheelNotches::Add(int units) {
    if ((units < 0 && left_ > 0) || (units > 0 && left_ < 0))
        left_ = 0;
    // Widened: a hostile or broken driver may report any delta.
    const std::int64_t total = static_cast<std::int64_t>(left_) + units;
    const std::int64_t notches = unitsPerNotch_ > 0 ? total / unitsPerNotch_ : 0;
    // With 120 units per notch, three turns of 50 return 0, 0 and 1 and leave 30.
    left_ = static_cast<int>(unitsPerNotch_ > 0 ? total % unitsPerNotch_ : 0);
    return static_cast<int>(std::clamp<std::int64_t>(notches, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int WheelMove(const backend::SliderHints& hints, int notches, int lineSize, int pageSize) {
    const std::int64_t perNotch =
        hints.wheelLinesPerNotch > 0
            ? static_cast<std::int64_t>(hints.wheelLinesPerNotch) * lineSize
            : pageSize;
    std::int64_t move = perNotch * notches;
    if (hints.wheelAtMostAPage) {
        // The absolute value keeps the clamp's bounds in order for a negative page size. Three
        // lines of size 1 and a page of 2 give 2, not 3.
        const std::int64_t page = std::abs(static_cast<std::int64_t>(pageSize));
        move = std::clamp(move, -page, page);
    }
    if (!hints.wheelAwayRaises)
        move = -move;
    return static_cast<int>(std::clamp<std::int64_t>(move, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace platform::slider
