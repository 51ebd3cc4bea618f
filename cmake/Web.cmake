# Settings of the browser build (Emscripten): the web back end (platform/web) instead of Qt, C++
# exceptions throughout, resources carried in the module's data (cmake/EmbedResource.cmake), and
# the build machine's own layout compiler.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/HostTools.cmake)

# The browser tests' driver runs on Debian's Python, which has the DevTools client.
set(CIPHERDISK_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that drives the browser tests")
