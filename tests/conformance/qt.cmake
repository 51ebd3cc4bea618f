# The suite on the Qt back end, offscreen.
add_executable(conformance_qt ${conformance_sources} QtSeamDriver.cpp)
target_link_libraries(conformance_qt PRIVATE qt_test_main)
conformance_target(conformance_qt)
gtest_discover_tests(conformance_qt TEST_PREFIX qt. DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

