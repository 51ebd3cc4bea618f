# embed_resource(<target> <NAME> <file>)
#
# Carries <file> inside <target> as the named resource. The bytes go into their own page-aligned
# read-only section by the assembler's .incbin (fast, no giant C array), and a small registration
# unit hands them to the resource table at start-up, where FindResource() looks them up by name.
# On Windows the resource compiler carries them instead (embed_windows_resource below).
function(embed_resource target name file)
    string(TOLOWER "${name}" id)
    string(MAKE_C_IDENTIFIER "${id}" id)
    # Per target: two targets of one folder may carry resources of the same name.
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/resources/${target}")
    set(asm "${dir}/${id}.S")
    set(reg "${dir}/${id}_register.cpp")
    file(MAKE_DIRECTORY "${dir}")
    if(WIN32)
        embed_windows_resource(${target} ${name} "${file}" "${dir}/${id}")
        return()
    endif()
    if(EMSCRIPTEN)
        embed_wasm_resource(${target} ${name} "${file}" "${dir}" ${id})
        return()
    endif()
    file(WRITE "${asm}.in"
"    .section .rodata.cipherdisk_res_${id},\"a\"
    .balign 4096
    .globl cipherdisk_res_${id}_begin
    .globl cipherdisk_res_${id}_end
cipherdisk_res_${id}_begin:
    .incbin \"${file}\"
cipherdisk_res_${id}_end:
    .balign 4096
    .section .note.GNU-stack,\"\",@progbits
")
    file(WRITE "${reg}.in"
"#include \"platform/core/Resources.h\"

extern \"C\" const unsigned char cipherdisk_res_${id}_begin[];
extern \"C\" const unsigned char cipherdisk_res_${id}_end[];

namespace {
const platform::ResourceRegistration registration{
    \"${name}\", cipherdisk_res_${id}_begin,
    static_cast<std::size_t>(cipherdisk_res_${id}_end - cipherdisk_res_${id}_begin)};
}
")
    configure_file("${asm}.in" "${asm}" COPYONLY)
    configure_file("${reg}.in" "${reg}" COPYONLY)
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}" "${reg}")
endfunction()

# embed_windows_resource(<target> <NAME> <file> <stem>)
#
# Carries <file> as the executable's own resource, where the system's resource functions find it:
# RCDATA, except that a PNG picture becomes an icon (made at build time as <stem>.ico), the form
# in which the shell, the task bar and window frames show a program's picture.
function(embed_windows_resource target name file stem)
    get_filename_component(extension "${file}" LAST_EXT)
    string(TOLOWER "${extension}" extension)
    if(extension STREQUAL ".png")
        find_program(CIPHERDISK_CONVERT convert REQUIRED)
        set(carried "${stem}.ico")
        add_custom_command(
            OUTPUT "${carried}"
            COMMAND ${CIPHERDISK_CONVERT} "${file}" "ico:${carried}"
            DEPENDS "${file}"
            COMMENT "Making the icon ${name}"
            VERBATIM)
        target_sources(${target} PRIVATE "${carried}")
        set(statement "${name} ICON \"${carried}\"")
    else()
        set(carried "${file}")
        set(statement "${name} RCDATA \"${file}\"")
    endif()
    file(WRITE "${stem}.rc.in" "${statement}\n")
    configure_file("${stem}.rc.in" "${stem}.rc" COPYONLY)
    set_source_files_properties("${stem}.rc" PROPERTIES OBJECT_DEPENDS "${carried}")
    target_sources(${target} PRIVATE "${stem}.rc")
endfunction()

# embed_wasm_resource(<target> <NAME> <file> <dir> <id>)
#
# The same for WebAssembly, whose data symbols must each carry their size: the block is one symbol
# sized by the assembler, and its length a second one beside it, since an end label would be a
# data symbol of no size. The bytes land in the module's data, read-only by convention.
function(embed_wasm_resource target name file dir id)
    set(asm "${dir}/${id}.S")
    set(reg "${dir}/${id}_register.cpp")
    set(block cipherdisk_res_${id})
    file(WRITE "${asm}.in"
"    .section .rodata.${block},\"\",@
    .globl ${block}_begin
    .globl ${block}_size
    .p2align 4
${block}_begin:
    .incbin \"${file}\"
.L${block}_end:
    .size ${block}_begin, .L${block}_end - ${block}_begin
    .p2align 2
${block}_size:
    .int32 .L${block}_end - ${block}_begin
    .size ${block}_size, 4
")
    file(WRITE "${reg}.in"
"#include \"platform/core/Resources.h\"

#include <cstdint>

extern \"C\" const unsigned char ${block}_begin[];
extern \"C\" const std::uint32_t ${block}_size;

namespace {
const platform::ResourceRegistration registration{\"${name}\", ${block}_begin, ${block}_size};
}
")
    configure_file("${asm}.in" "${asm}" COPYONLY)
    configure_file("${reg}.in" "${reg}" COPYONLY)
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}" "${reg}")
endfunction()
