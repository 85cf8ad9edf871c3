# Where `cmake --install` puts the game, and its Debian package (CPack): the program in bin/,
# the asset pack in share/salon/, the desktop entry in share/applications/ and the icon in the
# hicolor theme. The installed program finds the pack relative to itself, so a package
# extracted anywhere and an install under /usr both work. Each folder installs what it builds;
# this file says where things go and how the package is made.
include(GNUInstallDirs)

set(SALON_VERSION 1.0.0)
set(SALON_INSTALL_ASSETDIR ${CMAKE_INSTALL_DATADIR}/salon)
# The icon's sizes in the hicolor theme (share/icons/hicolor/<N>x<N>/apps/salon.png).
set(SALON_ICON_SIZES 48 128 256)
# The pack as the installed program sees it: a path from the program's folder.
file(RELATIVE_PATH SALON_ASSETS_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${SALON_INSTALL_ASSETDIR})
if(IS_ABSOLUTE ${CMAKE_INSTALL_DATADIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR must be relative: the installed program finds its assets from its own place")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME salon)
set(CPACK_PACKAGE_VERSION ${SALON_VERSION})
set(CPACK_PACKAGE_CONTACT "Salon developers <salon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Children's beauty-salon game: a face spa, makeup and dress-up")
set(CPACK_PACKAGE_DESCRIPTION
  "Choose an activity on a carousel, then give a cartoon girl a face spa treatment, make her up and dress her; the look chosen in one activity carries into the other. Played with the mouse or a touch screen.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # salon_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries the program links, found by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
