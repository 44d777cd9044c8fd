# `cmake --install build/release --prefix <prefix>` installs the program with
# its two speech libraries in a private folder, a desktop entry and the icons.
include(GNUInstallDirs)

set(QUOLVA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quolva-translator)
# The executable lives beside the speech libraries, in the build tree and
# installed (bin/ holds a link to it), so one RUNPATH, "$ORIGIN", serves both
# and the prefix can be moved. Linked with it from the start, the executable
# needs no rewrite at install, for which CMake would pad the build tree's
# RUNPATH with an empty entry that the loader reads as the working directory.
set_target_properties(quolva-translator PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)

install(TARGETS quolva-translator RUNTIME DESTINATION ${QUOLVA_INSTALL_LIBDIR})
file(RELATIVE_PATH QUOLVA_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${QUOLVA_INSTALL_LIBDIR})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ${QUOLVA_BIN_TO_LIB}/quolva-translator \"\${bin}/quolva-translator\" SYMBOLIC)")
list(TRANSFORM QUOLVA_SHERPA_ONNX_LIBS PREPEND ${QUOLVA_SHERPA_ONNX_LIB_DIR}/ OUTPUT_VARIABLE quolva_speech_libs)
install(FILES ${quolva_speech_libs} DESTINATION ${QUOLVA_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/quolva-translator.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(icon IN ITEMS "32x32.png;32x32" "128x128.png;128x128" "128x128@2x.png;256x256")
  list(GET icon 0 file)
  list(GET icon 1 size)
  install(FILES ${CMAKE_SOURCE_DIR}/app/icons/${file}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME quolva-translator.png)
endforeach()
