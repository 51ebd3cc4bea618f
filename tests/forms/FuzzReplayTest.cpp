// The form-reader fuzz target's corpus and saved findings, replayed on the Qt back end through
// the same code the target runs: each builds a window or fails with one of the library's errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/BuildWindow.h"
#include "tests/support/BoxRecorder.h"

namespace {

std::vector<std::filesystem::path> Inputs() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {CIPHERDISK_FUZZ_DIR "/corpus/form_reader",
                            CIPHERDISK_FUZZ_DIR "/regressions/form_reader"}) {
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    return files;
}

TEST(FormReaderFuzzInputs, BuildAWindowOrFailWithOurOwnError) {
    const auto files = Inputs();
    if (files.empty())
        GTEST_SKIP() << "no corpus or findings for the form reader";
    BoxRecorder recorder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        try {
            BuildWindowFrom(bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not one of our errors: " << e.what();
        }
    }
}

}  // namespace
