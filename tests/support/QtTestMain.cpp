// Runs the tests inside a Qt application on the offscreen platform, with the back end's own
// QApplication (whose notify is the last net for failures) installed as the window system.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/Utf8CharacterType.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The locale the program itself starts the toolkit with.
    platform::posix::ChooseUtf8CharacterType();
    testing::InitGoogleTest(&argc, argv);
    platform::qt::QtApplication qt(argc, argv);
    platform::qt::QtBackend backend;
    return RUN_ALL_TESTS();
}
