# The Debian package of what TavlinInstall.cmake installs, built by CPack
# (`cmake --build --preset default --target package`, or `cpack -G DEB` in build/).
# Its dependencies on shared libraries come from dpkg-shlibdeps; the rest are named here.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${TAVLIN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tavlin")
set(CPACK_PACKAGE_CONTACT "Tavlin developers <packaging@tavlin.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "native companions of the Tavlin application")
# CPack puts the summary first and indents these lines; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The part of the Tavlin application bundle that is not the application itself:
the widget extension and its host with the live widget board (open to-dos,
today's meetings, chats waiting to be filed into a project), the key helper
that keeps the memory key in the user's keyring, and the launcher of the
service, with a systemd user unit for it.

The application's own Node and scripts are not part of this package.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The host draws every text in Inter.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter")
# A Secret Service for the key helper, and a session bus for user services.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | keepassxc, dbus-user-session")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

# Staged under DESTDIR with the real prefix, so that the unit and the desktop entry name
# /usr paths and not the staging folder.
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_SET_DESTDIR ON)
# Everything a plain install lays out, and the package's own copyright and changelog.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_OUTPUT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackConfig.cmake")
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake")

include(CPack)
