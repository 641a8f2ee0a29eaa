# Debian packages, one per install component (cpack -G DEB, see
# scripts/package): the shared libraries, the development files, the
# command-line checker and the demo. Dependencies on other packages come from
# dpkg-shlibdeps; those among ours are exact versions.
set(CPACK_PACKAGE_NAME xqzspell)
set(CPACK_PACKAGE_VENDOR "XQZ Spell developers")
set(CPACK_PACKAGE_CONTACT "XQZ Spell developers <xqzspell@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spell-checking components for Qt 6")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL runtime dev cli demo)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The programs and the Designer plugin link our own libraries, which are in
# no installed package yet: dpkg-shlibdeps finds them in the build tree and
# the dependency on libxqzspell1 comes from the component dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${XQZ_BIN_DIR})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libxqzspell${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "Spell-checking components for Qt 6: shared libraries\n Live spelling for edit and memo controls and Qt's own edits, dictionary\n dialogs, and the Hunspell bridge the libraries load at run time.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libxqzspell-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Spell-checking components for Qt 6: development files\n Headers, the CMake package (find_package(XQZSpell)), the pkg-config file\n (xqzspell) and the Qt Designer plugin with the edit and the memo.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME xqzspell)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION text)
set(CPACK_COMPONENT_CLI_DEPENDS runtime)
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "Command-line spell checker over .oxt dictionary packages\n Checks files, suggests words and keeps a personal word list.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME xqzspell-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DEMO_DEPENDS runtime)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "Demonstration program of the XQZ spell-checking components\n Two edits and a memo with live spelling, the full spell check and the\n dictionary configuration, with the en_US and de_DE dictionary packages.")

include(CPack)
