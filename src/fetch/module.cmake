# The streaming fetch: TLS contexts take the system's trust through OpenSSL,
# and host names outside ASCII are mapped with libidn2.
find_package(OpenSSL REQUIRED)
pkg_check_modules(IDN2 REQUIRED IMPORTED_TARGET libidn2)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC OpenSSL::SSL PkgConfig::IDN2)
