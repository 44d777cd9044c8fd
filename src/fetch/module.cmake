# The streaming fetch: TLS contexts take the system's trust through OpenSSL,
# and host names are mapped to ASCII by ICU's UTS #46 processing.
find_package(OpenSSL REQUIRED)
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC OpenSSL::SSL PkgConfig::ICU_UC)
