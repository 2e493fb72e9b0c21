# The Debian package (scripts/package.sh): everything `cmake --install` puts under /usr, with
# the libraries it links found by dpkg-shlibdeps (they bring the Qt platform and image plugins
# along) and the fonts named here, which no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The DORVANE developers <dorvane@dorvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion program for electrical installation testers")
set(CPACK_PACKAGE_DESCRIPTION
  "DORVANE PC-Win NV 310 builds the structure of an electrical installation\n(objects, distribution boards, fuses, RCDs, connections, earthing), sends\nit to a hand-held installation tester, downloads the stored measurements\nover a serial port and shows, exports and prints the results.\n\nThe package holds the program, the command-line tool dorvane-cli, the\ninstrument simulator dorvane-sim and the PDF converter dorvane-pdf.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dorvane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The reports are laid out with the fonts metric-compatible to the ones they name. The archive
# index needs Qt SQL's SQLite driver, a plugin dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6sql6-sqlite")
# The shared archive on a PostgreSQL server needs Qt SQL's PostgreSQL driver (a plugin too); a
# single computer's archive does without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
