// Runs the tests with the Win32 back end installed as the window system, as the program's own
// start-up installs it.
#include <gtest/gtest.h>

#include "platform/win32/Win32Backend.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::win32::Win32Backend backend;
    return RUN_ALL_TESTS();
}
