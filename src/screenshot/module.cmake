# The monitor list comes from RandR; captures are written and read as PNG.
pkg_check_modules(XCB_RANDR REQUIRED IMPORTED_TARGET xcb-randr)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC PkgConfig::XCB_RANDR PkgConfig::LIBPNG)
