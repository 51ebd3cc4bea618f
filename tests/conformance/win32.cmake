# The suite on the Win32 back end, under Wine.
add_executable(conformance_win32 ${conformance_sources} Win32SeamDriver.cpp)
target_link_libraries(conformance_win32 PRIVATE platform_test_main platform_win32_api)
conformance_target(conformance_win32)
add_test(NAME conformance_win32
    COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/wine-xsession.sh
        ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:conformance_win32>)
set_tests_properties(conformance_win32 PROPERTIES TIMEOUT 180)
