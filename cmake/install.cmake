# `cmake --install build/release --prefix <prefix>` installs the program with
# its two speech libraries in a private folder, a desktop entry and the icons.
include(GNUInstallDirs)

set(QUOLVA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quolva-translator)
# The installed executable finds the speech libraries relative to itself, so
# the prefix can be moved; libsherpa-onnx-c-api.so finds libonnxruntime.so
# beside itself.
file(RELATIVE_PATH QUOLVA_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${QUOLVA_INSTALL_LIBDIR})
set_target_properties(quolva-translator PROPERTIES INSTALL_RPATH "$ORIGIN/${QUOLVA_BIN_TO_LIB}")

install(TARGETS quolva-translator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
