# The names by which a Linux desktop knows the program, written down once in its desktop entry and
# handed to every Linux back end in one generated header (platform/posix/DesktopIdentity.h): the
# reverse-DNS id, which names the desktop entry, the metainfo and the icon and which a Wayland
# compositor takes as the window's app id, and the window class, the entry's StartupWMClass, which
# an X11 window must carry for the desktop to match it with its entry.
set(CIPHERDISK_APP_ID org.cipherdisk.CipherDisk)
set(CIPHERDISK_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(CIPHERDISK_DESKTOP_ENTRY ${CIPHERDISK_DESKTOP_DIR}/${CIPHERDISK_APP_ID}.desktop)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CIPHERDISK_DESKTOP_ENTRY})
file(STRINGS ${CIPHERDISK_DESKTOP_ENTRY} wm_class_line REGEX "^StartupWMClass=")
string(REGEX REPLACE "^StartupWMClass=" "" CIPHERDISK_WM_CLASS "${wm_class_line}")
if(NOT CIPHERDISK_WM_CLASS MATCHES "^[A-Za-z][A-Za-z0-9._-]*$")
    message(FATAL_ERROR
        "desktop/${CIPHERDISK_APP_ID}.desktop needs one StartupWMClass line with a class name")
endif()
configure_file(${PROJECT_SOURCE_DIR}/platform/posix/DesktopIdentity.h.in
    ${PROJECT_BINARY_DIR}/generated/platform/posix/DesktopIdentity.h @ONLY)
