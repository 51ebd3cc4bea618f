// Runs the tests on the offscreen platform at QT_SCALE_FACTOR=2, as a screen of twice the usual
// density shows the program, whatever the environment says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/Utf8CharacterType.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    platform::posix::ChooseUtf8CharacterType();
    testing::InitGoogleTest(&argc, argv);
    platform::qt::QtApplication qt(argc, argv);
    platform::qt::QtBackend backend;
    return RUN_ALL_TESTS();
}
