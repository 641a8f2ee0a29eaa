# cmake --install: the component libraries with their public headers, the
# Hunspell bridge they load at run time, the xqzspell program, the demo, the
# dictionary packages, the QML module XQZSpell, the Qt Designer plugin, a CMake
# package (find_package(XQZSpell 1.0) gives XQZSpell::xqzspellset,
# XQZSpell::xqzspellquick, XQZSpell::xqzspellpaint and XQZSpell::xqzspellcore)
# and a pkg-config file (xqzspell).
#
# Every file belongs to one install component, which is one Debian package
# (cmake/XQZPackaging.cmake): runtime (libxqzspell1), dev (libxqzspell-dev),
# cli (xqzspell), demo (xqzspell-demo).
include(CMakePackageConfigHelpers)

set(XQZ_INSTALL_CMAKEDIR ${XQZ_INSTALL_LIBDIR}/cmake/XQZSpell)
# Where Debian's Qt 6 looks for Designer plugins (with the prefix /usr);
# elsewhere a user points QT_PLUGIN_PATH at <prefix>/<libdir>/qt6/plugins.
set(XQZ_INSTALL_DESIGNERDIR ${XQZ_INSTALL_LIBDIR}/qt6/plugins/designer)
set(XQZ_INSTALL_DICTDIR ${CMAKE_INSTALL_DATADIR}/xqzspell/dictionaries)

install(TARGETS xqzspellcore xqzspellpaint xqzspellset xqzspellquick EXPORT XQZSpellTargets
        LIBRARY DESTINATION ${XQZ_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/xqzspell)
# The libraries look for the bridge beside themselves; it is loaded by its
# file name, so it keeps a name without a version.
install(TARGETS hunspell-bridge LIBRARY DESTINATION ${XQZ_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_SKIP)
install(TARGETS xqzspell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
if(TARGET xqzspell-demo)
  install(TARGETS xqzspell-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
  # The demo finds its dictionaries through the read-only installation key
  # (RootPath) in the system-wide key store.
  set(XQZ_DEMO_ROOT ${CMAKE_INSTALL_FULL_DATADIR}/xqzspell)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/KeyStore.ini.in ${CMAKE_BINARY_DIR}/KeyStore.ini @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/KeyStore.ini DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/xdg/XQZ COMPONENT demo)
endif()
if(TARGET xqzspelldesigner)
  install(TARGETS xqzspelldesigner LIBRARY DESTINATION ${XQZ_INSTALL_DESIGNERDIR} COMPONENT dev)
endif()

# Public headers keep the folder layout the code includes them by; private
# headers (*_p.h) stay behind.
install(DIRECTORY framework spell controls dialogs quick DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/xqzspell COMPONENT dev
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
install(FILES hunspell-bridge/HunspellBridge.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/xqzspell/hunspell-bridge
        COMPONENT dev)

install(FILES ${XQZ_BIN_DIR}/dictionaries/en_US.oxt ${XQZ_BIN_DIR}/dictionaries/de_DE.oxt
        DESTINATION ${XQZ_INSTALL_DICTDIR} COMPONENT demo OPTIONAL)

install(EXPORT XQZSpellTargets NAMESPACE XQZSpell:: DESTINATION ${XQZ_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/XQZSpellConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/XQZSpellConfig.cmake
                              INSTALL_DESTINATION ${XQZ_INSTALL_CMAKEDIR}
                              PATH_VARS XQZ_INSTALL_DICTDIR XQZ_INSTALL_DESIGNERDIR XQZ_INSTALL_QMLDIR)
# A release answers a request for its own major version at or below its own
# number: the library's SOVERSION is the major number.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/XQZSpellConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/XQZSpellConfig.cmake ${CMAKE_BINARY_DIR}/XQZSpellConfigVersion.cmake
        DESTINATION ${XQZ_INSTALL_CMAKEDIR} COMPONENT dev)

# The pkg-config file finds the prefix from its own place, so the installed
# tree can move (a package unpacked into another root still works).
file(RELATIVE_PATH XQZ_PC_TO_PREFIX /root/${XQZ_INSTALL_LIBDIR}/pkgconfig /root)
configure_file(${CMAKE_CURRENT_LIST_DIR}/xqzspell.pc.in ${CMAKE_BINARY_DIR}/xqzspell.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/xqzspell.pc DESTINATION ${XQZ_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

include(${CMAKE_CURRENT_LIST_DIR}/XQZPackaging.cmake)
