# embed_resource(<target> <NAME> <file>)
#
# Carries <file> inside <target> as the named resource. The bytes go into their own page-aligned
# read-only section by the assembler's .incbin (fast, no giant C array), and a small registration
# unit hands them to the resource table at start-up, where FindResource() looks them up by name.
function(embed_resource target name file)
    string(TOLOWER "${name}" id)
    string(MAKE_C_IDENTIFIER "${id}" id)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/resources")
    set(asm "${dir}/${id}.S")
    set(reg "${dir}/${id}_register.cpp")
    file(MAKE_DIRECTORY "${dir}")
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
