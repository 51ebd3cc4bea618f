// Runs the tests inside a Qt application on the offscreen platform, with the platform's own
// QApplication (whose notify is the last net for failures) and an application object.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application/Application.h"
#include "platform/application/QtApplication.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    platform::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
