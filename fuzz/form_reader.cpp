// The whole window built from a mutated layout stream (BuildWindow.h). It runs on a back end
// without a window system, so it reaches every line of the neutral layer at fuzzing speed; the
// ordinary test suite replays the corpus and the findings on the Qt back end.
#include <cstddef>
#include <cstdint>

#include "BuildWindow.h"
#include "platform/headless/HeadlessBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessBackend backend;
    BuildWindowFrom(platform::Bytes(data, size));
    backend.boxes.clear();
    return 0;
}
