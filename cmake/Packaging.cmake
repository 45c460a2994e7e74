# Install rules, the Debian package, and the tool that writes a release's
# update index. Included when VELBROOK_PACKAGING is on (by default only when
# this project is built on its own).
include(GNUInstallDirs)

install(TARGETS Velbrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velbrook.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/velbrook.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velbrook Generator developers <velbrook@example.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The runtime libraries only; the svg package also brings the plugins that
# draw the program's icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6xml6, libqt6svg6, qt6-qpa-plugins, libsodium23")
include(CPack)
