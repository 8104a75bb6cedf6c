# Read by CPack for each package it makes. The Debian generator installs
# through DESTDIR by itself; the tarball would otherwise install into its
# staging folder as the prefix, and that folder would end up in the desktop
# entry's Exec line.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
endif()
