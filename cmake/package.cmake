# `cpack -G DEB` in a release build folder (scripts/package runs it) makes the
# Debian package of what `cmake --install` installs, under /usr. Its
# dependencies are the Debian packages of the libraries its binaries link, as
# dpkg-shlibdeps finds them; the two speech libraries travel inside it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quolva-translator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Translation and writing assistant for X11 desktops")
set(CPACK_PACKAGE_DESCRIPTION
    "Select text in any application and press a hotkey: a window by the pointer shows a language model's translation as it streams in.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quolva Translator developers <maintainers@quolva.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Panic reports carry their source places themselves, not from debug data.
set(CPACK_STRIP_FILES ON)
# The speech libraries lie beside the executable (RUNPATH $ORIGIN); paths are
# relative to the staging folder where dpkg-shlibdeps runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${QUOLVA_INSTALL_LIBDIR})
# Loaded at run time, so no link names them: the tray icon, and the installer
# of updates.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libayatana-appindicator3-1, pkexec")
include(CPack)
