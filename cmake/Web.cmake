# Settings of the browser build (Emscripten): the web back end (platform/web) instead of Qt, C++
# exceptions throughout, resources carried in the module's data (cmake/EmbedResource.cmake), and
# the build machine's own layout compiler.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page ships the window font's stand-in, as the Linux package depends on it.
find_file(CIPHERDISK_WEB_FONT DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

include(cmake/HostTools.cmake)

# The browser tests' driver runs on Debian's Python, which has the DevTools client.
set(CIPHERDISK_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that drives the browser tests")
