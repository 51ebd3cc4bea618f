# Installs the program the way a Linux desktop finds it: the executable, its desktop entry, its
# AppStream metainfo and its icons in the hicolor theme. Every destination is relative
# (GNUInstallDirs), so that `cmake --install --prefix` and the package both place it.
include(GNUInstallDirs)

# One reverse-DNS id names the desktop entry, the metainfo, the icon and the desktop file name that
# the program reports to the desktop.
set(CIPHERDISK_APP_ID org.cipherdisk.CipherDisk)
set(CIPHERDISK_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(CIPHERDISK_ICON_SIZES 32 48 64 128 256)

# The desktop entry's StartupWMClass is where the window class is written down; the program takes
# it as its application name, which X11 makes the window's class, so the two cannot drift apart.
set(desktop_entry ${CIPHERDISK_DESKTOP_DIR}/${CIPHERDISK_APP_ID}.desktop)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desktop_entry})
file(STRINGS ${desktop_entry} wm_class_line REGEX "^StartupWMClass=")
string(REGEX REPLACE "^StartupWMClass=" "" CIPHERDISK_WM_CLASS "${wm_class_line}")
if(NOT CIPHERDISK_WM_CLASS MATCHES "^[A-Za-z][A-Za-z0-9._-]*$")
    message(FATAL_ERROR
        "desktop/${CIPHERDISK_APP_ID}.desktop needs one StartupWMClass line with a class name")
endif()
target_compile_definitions(platform_qt_main PRIVATE
    CIPHERDISK_APP_ID="${CIPHERDISK_APP_ID}"
    CIPHERDISK_WM_CLASS="${CIPHERDISK_WM_CLASS}")

install(TARGETS cipherdisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_entry}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CIPHERDISK_DESKTOP_DIR}/${CIPHERDISK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS CIPHERDISK_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/pictures/icon-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${CIPHERDISK_APP_ID}.png)
endforeach()
