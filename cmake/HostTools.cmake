# The layout compiler of a cross build (Windows, the browser) runs during the build, so it must be
# a program of the build machine: the given one, or else one built here, before anything needs
# it, from this same source tree by a native configure that takes only the layout compiler and
# what it is made of.
set(CIPHERDISK_HOST_LAYOUTC "" CACHE FILEPATH
    "The layout compiler built for the build machine; empty: built inside this build")
if(CIPHERDISK_HOST_LAYOUTC)
    set(CIPHERDISK_LAYOUTC "${CIPHERDISK_HOST_LAYOUTC}")
    set(CIPHERDISK_LAYOUTC_DEPENDS "${CIPHERDISK_HOST_LAYOUTC}")
else()
    include(ExternalProject)
    set(host_tools "${CMAKE_BINARY_DIR}/host-tools")
    set(CIPHERDISK_LAYOUTC "${host_tools}/tools/layoutc/layoutc")
    # Under make, the inner build goes through $(MAKE), so that it shares the outer build's jobs
    # instead of running one at a time.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(host_tools_build $(MAKE) layoutc)
    else()
        set(host_tools_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target layoutc)
    endif()
    ExternalProject_Add(cipherdisk_host_tools
        SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        BINARY_DIR "${host_tools}"
        CMAKE_ARGS -DCIPHERDISK_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
        BUILD_COMMAND ${host_tools_build}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS "${CIPHERDISK_LAYOUTC}")
    set(CIPHERDISK_LAYOUTC_DEPENDS cipherdisk_host_tools "${CIPHERDISK_LAYOUTC}")
endif()
