# compile_layout(<target> <RESOURCE> <layout text> <pictures dir> <pictures...>)
# Compiles a readable layout into a binary layout stream at build time and embeds it in <target>
# as the named resource.
function(compile_layout target resource layout picdir)
    get_filename_component(stem "${layout}" NAME_WE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${stem}.layout.bin")
    if(CMAKE_CROSSCOMPILING)
        # A cross build runs the build machine's layout compiler (cmake/Windows.cmake).
        set(layoutc "${CIPHERDISK_LAYOUTC}")
        set(layoutc_depends ${CIPHERDISK_LAYOUTC_DEPENDS})
    else()
        set(layoutc $<TARGET_FILE:layoutc>)
        set(layoutc_depends layoutc)
    endif()
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${layoutc} "${layout}" "${picdir}" "${out}"
        DEPENDS ${layoutc_depends} "${layout}" ${ARGN}
        COMMENT "Compiling the stored layout ${stem}"
        VERBATIM)
    add_custom_target(${target}_layout DEPENDS "${out}")
    add_dependencies(${target} ${target}_layout)
    if(EMSCRIPTEN)
        # The page carries the layout beside the module, compressed for the way
        # (platform/web/make_site.py), and hands the module its bytes.
        set_property(GLOBAL PROPERTY CIPHERDISK_WEB_LAYOUT "${out}")
        set_property(GLOBAL PROPERTY CIPHERDISK_WEB_LAYOUT_TARGET ${target}_layout)
        return()
    endif()
    embed_resource(${target} ${resource} "${out}")
endfunction()
