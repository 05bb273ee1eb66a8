# What is installed, and the packages of `make dist` (CPack, into dist/): from a Linux build a
# tarball and a Debian package, from the Windows cross build a zip. The program goes in stripped.
#
# The install components: program (the binary) and manual (the page as it is) make up
# `make install`; readme (the tarball's README) and debian (the page gzipped, the copyright
# file and the changelog) go only into the package that takes them.

if(WIN32)
  # The zip: the program and a README.txt in Windows' line ends, side by side.
  install(TARGETS kistwart RUNTIME DESTINATION . COMPONENT program)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)
else()
  include(GNUInstallDirs)
  install(TARGETS kistwart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  install(FILES man/kistwart.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
  install(FILES README.md DESTINATION . COMPONENT readme EXCLUDE_FROM_ALL)

  # Debian's policy: manual pages and changelogs gzipped (without a time stamp, so that the same
  # sources give the same package), the copyright file beside the changelog.
  find_program(GZIP gzip REQUIRED)
  set(debian_dir ${PROJECT_BINARY_DIR}/debian)
  add_custom_command(
    OUTPUT ${debian_dir}/kistwart.1.gz ${debian_dir}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_dir}
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/man/kistwart.1 > ${debian_dir}/kistwart.1.gz
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${debian_dir}/changelog.gz
    DEPENDS man/kistwart.1 packaging/changelog
    COMMENT "Gzipping the manual page and the changelog for the Debian package")
  add_custom_target(debian_files DEPENDS ${debian_dir}/kistwart.1.gz ${debian_dir}/changelog.gz)
  install(FILES ${debian_dir}/kistwart.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES packaging/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()

# `cmake --install` and CPack install what is built, and build nothing themselves: the tests
# are not built for an installation.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" package_system)
set(CPACK_PACKAGE_NAME kistwart)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KISTWART_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_FILE_NAME kistwart-${PROJECT_VERSION}-${package_system})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
  # Each package takes its own components, chosen as CPack runs (cmake/package_contents.cmake).
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_contents.cmake)
  set(CPACK_KISTWART_BUILD_DIR ${PROJECT_BINARY_DIR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
