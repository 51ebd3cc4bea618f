# The Windows package of the one self-contained executable: `cpack -G ZIP` gives a folder to unpack
# anywhere, `cpack -G NSIS` (makensis, Debian's nsis package) an installer with a Start-menu entry
# and an uninstaller, which also runs silently with /S. Included from cmake/Windows.cmake once the
# program's target exists.
install(TARGETS cipherdisk RUNTIME DESTINATION .)

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME cipherdisk)
set(CPACK_PACKAGE_VENDOR "Cipher Disk")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer that turns the inner disk of a printed cipher disk")
set(CPACK_PACKAGE_FILE_NAME "cipherdisk-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Cipher Disk")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Cipher Disk")
# The executable is built stripped (split_debug_info in cmake/Windows.cmake), its debug information
# beside it in the build: the packages carry it as it is, byte for byte. strip would write a new
# time stamp into its header.
set(CPACK_STRIP_FILES OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Two builds of the same sources give the same packages: the folders are made with one mode
# whatever the umask, and the ZIP's entries carry the time of SOURCE_DATE_EPOCH, when it is set,
# instead of the time the files were built. The ZIP holds local times, so the time zone must be
# the same too (scripts/release.sh builds in UTC).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Start-menu entry starts the program; the installer and the uninstaller show its icon, the
# one the resources of the program's target are made with.
set(program_icon "${PROJECT_BINARY_DIR}/unit1/resources/cipherdisk_resources/mainicon.ico")
set(CPACK_PACKAGE_EXECUTABLES cipherdisk "Cipher Disk")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME "Cipher Disk")
set(CPACK_NSIS_PACKAGE_NAME "Cipher Disk")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME cipherdisk.exe)
set(CPACK_NSIS_MUI_ICON "${program_icon}")
set(CPACK_NSIS_MUI_UNIICON "${program_icon}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# A 64-bit installer for the 64-bit program: it needs no 32-bit Windows layer to run, and it
# writes its uninstall entry where 64-bit Windows lists programs. The installer records no file
# times (SetDateSave off): it would record the times of the program and of the files CPack writes
# as it packs, all times of the build, and the installed files take the time of their install.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
include(CPack)

# `cmake --build <build> --target msi`: the Windows Installer package, for machines that deployment
# tools manage, made by cmake/BuildMsi.cmake from packaging/windows/cipherdisk.wxs.
set(CIPHERDISK_MSI "${PROJECT_BINARY_DIR}/cipherdisk-${PROJECT_VERSION}-win64.msi")
set(msi_source "${PROJECT_SOURCE_DIR}/packaging/windows/cipherdisk.wxs")
add_custom_command(OUTPUT "${CIPHERDISK_MSI}"
    COMMAND ${CMAKE_COMMAND} -DWXS=${msi_source} -DPROGRAM=$<TARGET_FILE:cipherdisk>
        -DICON=${program_icon} -DVERSION=${PROJECT_VERSION} -DOUT=${CIPHERDISK_MSI}
        -P ${PROJECT_SOURCE_DIR}/cmake/BuildMsi.cmake
    DEPENDS cipherdisk "${msi_source}" "${program_icon}" "${PROJECT_SOURCE_DIR}/cmake/BuildMsi.cmake"
    COMMENT "Building the Windows Installer package"
    VERBATIM)
add_custom_target(msi DEPENDS "${CIPHERDISK_MSI}")
