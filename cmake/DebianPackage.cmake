# `cpack` (after a build, in the build folder) makes a Debian package of the
# compiler: the library and its private stand-in, zel, zeldump (and zel-lsp
# when built), the header, the CMake package, the pkg-config file and the
# manual pages, all under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compiler of ZEL calculation procedures for the ELVOR simulator")
set(CPACK_PACKAGE_CONTACT "The ZEL maintainers <zel-maintainers@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Named by hand rather than by dpkg-shlibdeps, which would look for the
# private stand-in among the system's libraries and is not on every machine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
include(CPack)
