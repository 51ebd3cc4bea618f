# Installs the program the way a Linux desktop finds it: the executable, its desktop entry, its
# AppStream metainfo and its icons in the hicolor theme. Every destination is relative
# (GNUInstallDirs), so that `cmake --install --prefix` and the package both place it.
include(GNUInstallDirs)

# The desktop entry, its id and the window class are cmake/DesktopIdentity.cmake's.
set(CIPHERDISK_ICON_SIZES 32 48 64 128 256)

install(TARGETS cipherdisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CIPHERDISK_DESKTOP_ENTRY}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CIPHERDISK_DESKTOP_DIR}/${CIPHERDISK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS CIPHERDISK_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/pictures/icon-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${CIPHERDISK_APP_ID}.png)
endforeach()
