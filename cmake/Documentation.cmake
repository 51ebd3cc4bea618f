# The program's documents where a Linux system keeps them: the manual page in man1, and in the
# package's documentation folder the copyright file, in Debian's machine-readable format, and the
# changelog, in Debian's format. The copyright file is made from LICENSE and the changelog from
# NEWS.md, so that neither can drift from its source. Debian wants the manual page and the
# changelog compressed with gzip -9n: the best compression, and no file name or time stamp, so that
# the same text always gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(docs_out ${PROJECT_BINARY_DIR}/docs)
file(MAKE_DIRECTORY ${docs_out})

add_custom_command(
    OUTPUT ${docs_out}/cipherdisk.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/cipherdisk.1 ${docs_out}/cipherdisk.1
    COMMAND ${GZIP} -9nf ${docs_out}/cipherdisk.1
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/cipherdisk.1
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_command(
    OUTPUT ${docs_out}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DOUT=${docs_out}/changelog
        -DPACKAGE=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${CIPHERDISK_MAINTAINER}
        -P ${PROJECT_SOURCE_DIR}/cmake/NewsToChangelog.cmake
    COMMAND ${GZIP} -9nf ${docs_out}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/cmake/NewsToChangelog.cmake
    COMMENT "Making the changelog from NEWS.md"
    VERBATIM)
add_custom_target(cipherdisk_docs ALL DEPENDS ${docs_out}/cipherdisk.1.gz ${docs_out}/changelog.gz)

# LICENSE is the MIT licence: a title, the copyright line, then the licence's text. The copyright
# format wants the text indented by one space, with "." standing for an empty line. Debian's name
# for this licence is Expat, since "MIT" has named several.
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER' followed by the text")
endif()
set(license_holder "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " license_text " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" license_text "${license_text}")
file(CONFIGURE OUTPUT ${docs_out}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CIPHERDISK_MAINTAINER}

Files: *
Copyright: ${license_holder}
License: Expat
Comment: The MIT licence (SPDX identifier MIT), which Debian calls Expat.

License: Expat
${license_text}
" @ONLY)

install(FILES ${docs_out}/cipherdisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_out}/copyright ${docs_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
