# Settings of the Windows build: the Win32 back end (platform/win32) instead of Qt, resources
# carried by the resource compiler (cmake/EmbedResource.cmake), and, when cross-building, the
# build machine's own layout compiler.
enable_language(RC)

# Sections aligned in the file as in memory, so that the loader can map an executable's pages
# straight from the file, as they are needed, instead of reading the whole image into private
# memory. The pictures are most of the program's size: mapped, only those shown take memory.
add_link_options(-Wl,--file-alignment,0x1000)

# The same sources give the same executable, byte for byte, wherever and whenever they are built:
# the linker writes zero where it would write the time of the link into the header, and the debug
# information names files relative to the source folder (".") and the build folder ("build")
# instead of by the folders' own paths. The build folder's map comes last, so that it wins for a
# build folder inside the source folder.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# split_debug_info(<executable>): the executable is built without its debug information and its
# symbols, which a file beside it keeps (<name>.exe.debug, found by the debugger through a link in
# the executable). The loader would otherwise read every debug section into memory with the
# program. The executable is then as it is shipped, so the packages need not strip it again.
#
# objcopy writes the time of the day into the header of each file it writes, unless
# SOURCE_DATE_EPOCH names another: zero, as the linker writes. The link holds a checksum of the
# debug file, so that file must not change from build to build either.
function(split_debug_info target)
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}>
            $<TARGET_FILE:${target}>.debug
        COMMAND ${objcopy} --strip-all
            --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()

if(CMAKE_CROSSCOMPILING)
    include(cmake/HostTools.cmake)
endif()

# The package comes last, once the program's target exists.
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}"
    CALL include "${PROJECT_SOURCE_DIR}/cmake/PackageWindows.cmake")
