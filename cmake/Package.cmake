# `cpack -G DEB` (or the `package` target) builds a Debian package of what cmake/Install.cmake
# installs, under /usr. It depends on the system's Qt and libjpeg: dpkg-shlibdeps (dpkg-dev) reads
# the executable's shared libraries and names the packages that hold them.
set(CIPHERDISK_MAINTAINER "Cipher Disk maintainers <maintainers@cipherdisk.org>"
    CACHE STRING "The package's maintainer, as 'Name <address>'")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cipherdisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CIPHERDISK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer that turns the inner disk of a printed cipher disk")
# The long description, in lines short enough for a terminal's package listing.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Cipher Disk shows a scan of an old printed cipher disk with two rings of"
    "letters and lays the cut-out inner disk over it. A slider turns the inner"
    "disk in steps of 15 degrees, and a small box shows the rotation step, from"
    "1 to 24, so that the two rings can be read against each other at every"
    "setting.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders CPack makes take one mode whatever the umask, so that two builds give the same
# package; the packed files' times are SOURCE_DATE_EPOCH, when it is set.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CIPHERDISK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time the library scan cannot see: Qt's platform plugins, X11's in
# qt6-qpa-plugins and Wayland's in qt6-wayland, which Qt's own packages only recommend, and the
# window font's stand-in, DejaVu Sans, without which the layout would be scaled to another font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, fonts-dejavu-core")
# The packages that hold the desktop's menu and icon caches refresh them through their own dpkg
# triggers on the folders the files land in: the package needs no scripts of its own.
include(CPack)
