# cmake -DNEWS=<NEWS.md> -DOUT=<changelog> -DPACKAGE=<name> -DVERSION=<version>
#       -DMAINTAINER=<"Name <address>"> -P NewsToChangelog.cmake
#
# Writes the Debian changelog of the package from NEWS.md, so that the two cannot drift apart.
# Each release in NEWS.md is a heading "## VERSION (YYYY-MM-DD)" and a list of items ("- " and
# continuation lines indented by two spaces); it becomes one changelog entry with the same items.
# The newest release must be the version being built, or the package would describe another one.
foreach(var NEWS OUT PACKAGE VERSION MAINTAINER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "NewsToChangelog.cmake needs -D${var}=...")
    endif()
endforeach()

# Semicolons would split the lines as a CMake list, so they stand aside until the end.
file(READ "${NEWS}" news)
string(REPLACE ";" "@SEMICOLON@" news "${news}")
string(REPLACE "\n" ";" lines "${news}")
set(changelog "")
set(entry_open FALSE)
set(first_version "")

# The trailer line closes the entry that is open.
macro(close_entry)
    if(entry_open)
        string(APPEND changelog "\n -- ${MAINTAINER}  ${entry_date}\n")
        set(entry_open FALSE)
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
        if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~-]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            message(FATAL_ERROR "${NEWS}: the heading '${line}' is not '## VERSION (YYYY-MM-DD)'")
        endif()
        set(version "${CMAKE_MATCH_1}")
        set(day "${CMAKE_MATCH_2}")
        close_entry()
        if(first_version STREQUAL "")
            set(first_version "${version}")
        else()
            string(APPEND changelog "\n")
        endif()
        # Debian wants the date as RFC 5322 gives it, with the day of the week.
        execute_process(COMMAND date -u -R -d "${day}"
            OUTPUT_VARIABLE entry_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${NEWS}: '${day}' is not a date")
        endif()
        string(APPEND changelog "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        set(entry_open TRUE)
    elseif(first_version STREQUAL "")
        # The introduction above the first release.
    elseif(line MATCHES "^- (.+)$")
        string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
        string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${NEWS}: '${line}' is neither a list item nor its continuation")
    endif()
endforeach()
close_entry()

if(NOT first_version STREQUAL VERSION)
    message(FATAL_ERROR
        "${NEWS}: the newest release is '${first_version}', but the program's version is ${VERSION}")
endif()
string(REPLACE "@SEMICOLON@" ";" changelog "${changelog}")
file(WRITE "${OUT}" "${changelog}")
