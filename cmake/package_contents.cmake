# Read by CPack for each package it makes: which install components go into it.
#   the tarball:         the binary, the manual page and the README
#   the Debian package:  the binary, the manual page gzipped, the copyright file and changelog
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(components program manual readme)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(components program debian)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KISTWART_BUILD_DIR}" kistwart ${component} /)
endforeach()
