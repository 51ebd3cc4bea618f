# cmake -DWXS=<cipherdisk.wxs> -DPROGRAM=<cipherdisk.exe> -DICON=<icon.ico> -DVERSION=<version>
#       -DOUT=<package.msi> -P BuildMsi.cmake
#
# Builds the Windows Installer package from the WiX source with wixl (Debian's wixl package), so
# that two builds of the same sources give the same bytes:
#   - the product code names one version of the program, and the package code one package: both
#     are name-based UUIDs, under the upgrade code that the WiX source fixes for all versions, of
#     the version, and of the version and the bytes packed, instead of new random ones each build;
#   - the packed files carry the time of SOURCE_DATE_EPOCH, when it is set, instead of the time
#     they were built.
# wixl writes a random package code and the time of day into the package's summary information,
# whatever the source says, and has no option for either: it runs with its clock held still at
# SOURCE_DATE_EPOCH (libfaketime, Debian's faketime package), and msibuild (msitools) writes the
# package code.
foreach(var WXS PROGRAM ICON VERSION OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "BuildMsi.cmake needs -D${var}=...")
    endif()
endforeach()
find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
find_program(MSIINFO msiinfo)
find_program(FAKETIME faketime)
foreach(tool WIXL MSIBUILD MSIINFO FAKETIME)
    if(NOT ${tool})
        message(FATAL_ERROR "BuildMsi.cmake: ${tool} is missing (bash scripts/setup-windows.sh)")
    endif()
endforeach()

file(READ "${WXS}" source)
if(NOT source MATCHES "UpgradeCode=\"([0-9A-Fa-f-]+)\"")
    message(FATAL_ERROR "${WXS} names no UpgradeCode")
endif()
set(upgrade_code "${CMAKE_MATCH_1}")
file(SHA256 "${PROGRAM}" program_hash)
file(SHA256 "${ICON}" icon_hash)
string(SHA256 source_hash "${source}")
string(UUID product_code NAMESPACE "${upgrade_code}" NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE "${upgrade_code}"
    NAME "package ${VERSION} ${program_hash} ${icon_hash} ${source_hash}" TYPE SHA1 UPPER)

# wixl packs the files with their modification times, which it reads as local time. It finds them
# by names relative to the folder it runs in.
set(ENV{TZ} UTC)
set(stage "${OUT}.files")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${PROGRAM}" "${stage}/cipherdisk.exe")
file(COPY_FILE "${ICON}" "${stage}/cipherdisk.ico")
set(clock "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    execute_process(COMMAND touch -d "@${epoch}" "${stage}/cipherdisk.exe" "${stage}/cipherdisk.ico"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "SOURCE_DATE_EPOCH '${epoch}' is not a time")
    endif()
    # -f holds the clock still: without it the clock runs on from the given time, and a busy
    # machine could let it pass into the next second before wixl reads it.
    string(TIMESTAMP day "%Y-%m-%d %H:%M:%S" UTC)
    set(clock ${FAKETIME} -f "${day}")
endif()

set(draft "${OUT}.draft")
execute_process(
    COMMAND ${clock} ${WIXL} --arch x64 --output "${draft}"
        --define "Version=${VERSION}" --define "ProductCode=${product_code}"
        --define "PackageCode=${package_code}" --define "Program=cipherdisk.exe"
        --define "Icon=cipherdisk.ico" "${WXS}"
    WORKING_DIRECTORY "${stage}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "wixl could not build ${OUT} from ${WXS}")
endif()

# msibuild sets the subject, author and template together with the package code: they are given
# back as wixl wrote them.
execute_process(COMMAND ${MSIINFO} suminfo "${draft}" OUTPUT_VARIABLE summary RESULT_VARIABLE failed)
foreach(field Subject Author Template)
    if(failed OR NOT summary MATCHES "\n${field}: ([^\n]*)\n")
        message(FATAL_ERROR "msiinfo finds no ${field} in ${draft}")
    endif()
    set(${field} "${CMAKE_MATCH_1}")
endforeach()
execute_process(
    COMMAND ${clock} ${MSIBUILD} "${draft}" -s "${Subject}" "${Author}" "${Template}"
        "{${package_code}}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "msibuild could not write the package code into ${draft}")
endif()
file(RENAME "${draft}" "${OUT}")
file(REMOVE_RECURSE "${stage}")
