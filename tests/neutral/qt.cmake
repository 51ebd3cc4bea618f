# The neutral suites on Linux, on the Qt back end's offscreen platform: each test discovered and
# run on its own under CTest, compared with libjpeg's djpeg where it is installed.
record_throw_sites(neutral_tests)
gtest_discover_tests(neutral_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
