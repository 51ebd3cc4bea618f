# The neutral suites on the Win32 back end: one program, run in a virtual X session under Wine
# (the back end makes windows).
record_throw_sites(neutral_tests)
add_test(NAME neutral_tests_win32
    COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/wine-xsession.sh
        ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:neutral_tests>)
set_tests_properties(neutral_tests_win32 PROPERTIES TIMEOUT 600)
