# Speech synthesis opens the sherpa-onnx library when it first speaks
# (cmake/sherpa_onnx.cmake) and so links only the dynamic loader. The
# model download hashes with OpenSSL's libcrypto; model archives are bzip2
# streams (libbz2) whose tar headers libarchive parses.
find_package(OpenSSL REQUIRED)
find_package(BZip2 REQUIRED)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC quolva_sherpa_onnx OpenSSL::Crypto BZip2::BZip2 PkgConfig::LIBARCHIVE)
