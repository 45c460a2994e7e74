# Install rules, the Debian package, and the tool that writes a release's
# update index. Included when VELBROOK_PACKAGING is on (by default only when
# this project is built on its own).
include(GNUInstallDirs)

install(TARGETS Velbrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velbrook.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/velbrook.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(velbrook_contact "Velbrook Generator developers <velbrook@example.com>")

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its holders, and its terms indented by one space with " ." for a blank
# line. That format calls the MIT licence text "Expat".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)")
  message(FATAL_ERROR "LICENSE lacks a \"Copyright (c) ...\" line followed by the terms")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_terms)
string(REGEX REPLACE "\n\n+" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms " ${license_terms}")
set(package_docs ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${package_docs}/copyright @ONLY)

# Debian wants the manual page and the changelog compressed at the highest
# level, and without gzip's name and time stamp the same sources give the
# same bytes.
foreach(file Velbrook.1 changelog)
  add_custom_command(OUTPUT ${package_docs}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${file} ${package_docs}/${file}
    COMMAND gzip -9nf ${package_docs}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${file}
    VERBATIM)
endforeach()
add_custom_target(velbrook_package_docs ALL
  DEPENDS ${package_docs}/Velbrook.1.gz ${package_docs}/changelog.gz)

install(FILES ${package_docs}/Velbrook.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_docs}/copyright ${package_docs}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velbrook)

# Used by scripts/release; not installed.
add_executable(velbrook_release_index ${PROJECT_SOURCE_DIR}/packaging/release_index_main.cpp)
target_link_libraries(velbrook_release_index PRIVATE velbrook_core)
velbrook_warnings(velbrook_release_index)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velbrook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velbrook Generator developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "INF/INI sections to VOXA test-script items")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velbrook Generator is a desktop tool for test engineers. It turns sections\n"
  "of INF/INI text into test-script items for the VOXA production test\n"
  "station, lets the engineer edit them as a tree beside a property grid, and\n"
  "exchanges them with the station's script editor through the clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${velbrook_contact}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# dpkg-shlibdeps names the packages of the libraries the program links.
# Qt loads two kinds of plugins at run time, which no link shows: the
# platform plugins that open the window, and the SVG image plugin that draws
# the program's icons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
include(CPack)
