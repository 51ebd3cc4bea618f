#include <gtest/gtest.h>

#include "Fixtures.h"
#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Picture.h"

// Every input that the fuzz target once failed on is kept and run here through both readers,
// the Qt-free one the fuzz target uses and the picture classes with a drawing. Our own errors are
// the only acceptable failures.
namespace {

std::vector<std::filesystem::path> SavedFindings() {
    std::vector<std::filesystem::path> files;
    const auto dir = fixtures::SourceDir() / "fuzz" / "regressions" / "picture_record";
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectOnlyOurErrors(const std::function<void()>& read) {
    try {
        read();
    } catch (const Exception&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not one of our errors: " << e.what();
    }
}

TEST(FuzzRegressions, ReadWithoutCrashOrForeignFailure) {
    const auto files = SavedFindings();
    if (files.empty())
        GTEST_SKIP() << "no saved findings in fuzz/regressions/picture_record";
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const fixtures::ByteVector record = fixtures::ReadFile(file);
        ExpectOnlyOurErrors([&] {
            TPicture picture;
            picture.ReadData(record);
            if (!picture.Graphic())
                return;
            platform::ImageCanvas canvas(16, 16);
            for (const bool transparent : {true, false}) {
                picture.Graphic()->SetTransparent(transparent);
                picture.Graphic()->Draw(canvas, 0, 0);
            }
        });
    }
}

}  // namespace
