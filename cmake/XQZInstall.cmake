# cmake --install: the component libraries with their public headers, the
# Hunspell bridge they load at run time, the xqzspell program, the dictionary
# packages, the QML module XQZSpell (lib/qml/XQZSpell, installed by
# quick/module), a CMake package (find_package(XQZSpell) gives
# XQZSpell::xqzspellset, XQZSpell::xqzspellquick, XQZSpell::xqzspellpaint and
# XQZSpell::xqzspellcore) and a pkg-config file (xqzspell).
include(CMakePackageConfigHelpers)

set(XQZ_INSTALL_CMAKEDIR lib/cmake/XQZSpell)

install(TARGETS xqzspellcore xqzspellpaint xqzspellset xqzspellquick EXPORT XQZSpellTargets
        LIBRARY DESTINATION lib
        INCLUDES DESTINATION include/xqzspell)
# The libraries look for the bridge beside themselves.
install(TARGETS hunspell-bridge LIBRARY DESTINATION lib)
install(TARGETS xqzspell RUNTIME DESTINATION bin)

# Public headers keep the folder layout the code includes them by; private
# headers (*_p.h) stay behind.
install(DIRECTORY framework spell controls dialogs quick DESTINATION include/xqzspell
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
install(FILES hunspell-bridge/HunspellBridge.h DESTINATION include/xqzspell/hunspell-bridge)

install(FILES ${XQZ_BIN_DIR}/dictionaries/en_US.oxt ${XQZ_BIN_DIR}/dictionaries/de_DE.oxt
        DESTINATION share/xqzspell/dictionaries OPTIONAL)

install(EXPORT XQZSpellTargets NAMESPACE XQZSpell:: DESTINATION ${XQZ_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/XQZSpellConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/XQZSpellConfig.cmake
                              INSTALL_DESTINATION ${XQZ_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/XQZSpellConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/XQZSpellConfig.cmake ${CMAKE_BINARY_DIR}/XQZSpellConfigVersion.cmake
        DESTINATION ${XQZ_INSTALL_CMAKEDIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/xqzspell.pc.in ${CMAKE_BINARY_DIR}/xqzspell.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/xqzspell.pc DESTINATION lib/pkgconfig)
