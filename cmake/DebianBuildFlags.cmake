# Builds with the compiler and linker flags that Debian builds its own packages with, as
# dpkg-buildflags (package dpkg-dev) gives them with every hardening feature on: stack protection,
# fortified C library calls (_FORTIFY_SOURCE), a GOT made read-only right after start-up (relro and
# bind-now) and a position-independent executable. lintian checks the packaged program for each.
#
# The flags go into every target of the build, so that the tests run the code as it is packaged.
# They come before the build type's own flags, which therefore choose the optimisation, as in
# Debian's own builds. They are on by default where dpkg-buildflags is installed, except in Debug
# builds such as the sanitizer build: _FORTIFY_SOURCE needs an optimised build.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(debian_flags_default OFF)
if(DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(debian_flags_default ON)
endif()
option(CIPHERDISK_DEBIAN_BUILDFLAGS "Build with Debian's hardening flags from dpkg-buildflags"
    ${debian_flags_default})

if(CIPHERDISK_DEBIAN_BUILDFLAGS)
    if(NOT DPKG_BUILDFLAGS)
        message(FATAL_ERROR "CIPHERDISK_DEBIAN_BUILDFLAGS needs dpkg-buildflags (package dpkg-dev)")
    endif()
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
        # Run from the source folder, whose path dpkg-buildflags maps to "." in the debug
        # information, so that the packaged program does not carry the build machine's paths.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
    endforeach()
    # The preprocessor's flags go to C and C++ only: the embedded resources' assembler files take
    # none of them.
    string(APPEND CMAKE_C_FLAGS " ${debian_CPPFLAGS} ${debian_CFLAGS}")
    string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
    foreach(kind EXE SHARED MODULE)
        string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${debian_LDFLAGS}")
    endforeach()
    message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
endif()
