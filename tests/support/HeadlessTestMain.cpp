// Runs the tests with the headless back end installed as the window system.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    HeadlessBackend backend;
    return RUN_ALL_TESTS();
}
