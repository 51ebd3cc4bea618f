# The suite on the web back end, in a page of headless Chromium.
add_executable(conformance_web ${conformance_sources} WebSeamDriver.cpp)
target_link_libraries(conformance_web PRIVATE platform_web GTest::gtest)
target_link_options(conformance_web PRIVATE
    "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/read_pixels.js")
set_target_properties(conformance_web PROPERTIES SUFFIX .js
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/read_pixels.js)
conformance_target(conformance_web)
add_test(NAME web.conformance
    COMMAND ${CIPHERDISK_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/run_module.py
        $<TARGET_FILE:conformance_web>)
set_tests_properties(web.conformance PROPERTIES TIMEOUT 180)
