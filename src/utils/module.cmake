# Key chords go through libxdo (which ships no pkg-config file); the clipboard
# service owns its own libxcb connection. insertion/ shares these targets.
if(NOT TARGET quolva_xdo)
  find_library(XDO_LIBRARY xdo REQUIRED)
  find_path(XDO_INCLUDE_DIR xdo.h REQUIRED)
  add_library(quolva_xdo INTERFACE IMPORTED)
  target_link_libraries(quolva_xdo INTERFACE ${XDO_LIBRARY})
  target_include_directories(quolva_xdo INTERFACE ${XDO_INCLUDE_DIR})
endif()
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC PkgConfig::XCB quolva_xdo)
