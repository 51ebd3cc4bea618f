# Qt 6 for the whole build (the back end, its tests and the tools that draw with it), and the
# Debian package's build flags.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test)
include(cmake/DebianBuildFlags.cmake)
