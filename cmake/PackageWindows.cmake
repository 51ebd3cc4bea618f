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
# The debug information stays in the build; the package carries the program alone.
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The Start-menu entry starts the program; the installer and the uninstaller show its icon.
set(CPACK_PACKAGE_EXECUTABLES cipherdisk "Cipher Disk")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME "Cipher Disk")
set(CPACK_NSIS_PACKAGE_NAME "Cipher Disk")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME cipherdisk.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_BINARY_DIR}/unit1/resources/cipherdisk_resources/mainicon.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_BINARY_DIR}/unit1/resources/cipherdisk_resources/mainicon.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# A 64-bit installer for the 64-bit program: it needs no 32-bit Windows layer to run, and it
# writes its uninstall entry where 64-bit Windows lists programs.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
