# The speech library: the prebuilt sherpa-onnx shared libraries of the npm
# package sherpa-onnx-linux-x64, pinned to one release and checked against the
# digest below before anything of it is used. The package ships no C header;
# src/tts/sherpa_onnx_api.h holds our own declarations, which fit this release
# only (the engine also refuses another version at run time).
#
# The two libraries are placed beside the executable, and the build-tree RPATH
# is written relative to $ORIGIN, so the program (and every test and tool
# linking the application library) finds them without an absolute build path.
# libsherpa-onnx-c-api.so finds libonnxruntime.so through its own $ORIGIN.

set(QUOLVA_SHERPA_ONNX_PACKAGE sherpa-onnx-linux-x64)
set(QUOLVA_SHERPA_ONNX_VERSION 1.13.4)
set(QUOLVA_SHERPA_ONNX_SHA256 a139f26eb19c30af9ef29a5390bd5f31baed8d93b20ee5eb63c6c4f339bbb059)

set(QUOLVA_SHERPA_ONNX_WORK ${CMAKE_BINARY_DIR}/sherpa-onnx)
set(QUOLVA_SHERPA_ONNX_TARBALL
    ${QUOLVA_SHERPA_ONNX_WORK}/${QUOLVA_SHERPA_ONNX_PACKAGE}-${QUOLVA_SHERPA_ONNX_VERSION}.tgz)
# The executable is built in the binary folder of src/.
set(QUOLVA_SHERPA_ONNX_LIB_DIR ${CMAKE_BINARY_DIR}/src)
set(QUOLVA_SHERPA_ONNX_LIBS libsherpa-onnx-c-api.so libonnxruntime.so)

function(quolva_sherpa_onnx_digest_ok out)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS ${QUOLVA_SHERPA_ONNX_TARBALL})
    file(SHA256 ${QUOLVA_SHERPA_ONNX_TARBALL} digest)
    if(digest STREQUAL QUOLVA_SHERPA_ONNX_SHA256)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

quolva_sherpa_onnx_digest_ok(tarball_ok)
if(NOT tarball_ok)
  find_program(QUOLVA_NPM npm REQUIRED)
  file(REMOVE_RECURSE ${QUOLVA_SHERPA_ONNX_WORK})
  file(MAKE_DIRECTORY ${QUOLVA_SHERPA_ONNX_WORK}/download)
  message(STATUS "Fetching ${QUOLVA_SHERPA_ONNX_PACKAGE}@${QUOLVA_SHERPA_ONNX_VERSION} from the npm registry")
  execute_process(
    COMMAND ${QUOLVA_NPM} pack ${QUOLVA_SHERPA_ONNX_PACKAGE}@${QUOLVA_SHERPA_ONNX_VERSION}
            --pack-destination ${QUOLVA_SHERPA_ONNX_WORK}/download
    WORKING_DIRECTORY ${QUOLVA_SHERPA_ONNX_WORK}/download
    RESULT_VARIABLE npm_status
    OUTPUT_QUIET
    ERROR_VARIABLE npm_errors)
  if(NOT npm_status EQUAL 0)
    message(FATAL_ERROR "npm pack ${QUOLVA_SHERPA_ONNX_PACKAGE}@${QUOLVA_SHERPA_ONNX_VERSION} failed: ${npm_errors}")
  endif()
  file(RENAME ${QUOLVA_SHERPA_ONNX_WORK}/download/${QUOLVA_SHERPA_ONNX_PACKAGE}-${QUOLVA_SHERPA_ONNX_VERSION}.tgz
       ${QUOLVA_SHERPA_ONNX_TARBALL})
  quolva_sherpa_onnx_digest_ok(tarball_ok)
  if(NOT tarball_ok)
    file(SHA256 ${QUOLVA_SHERPA_ONNX_TARBALL} digest)
    file(REMOVE ${QUOLVA_SHERPA_ONNX_TARBALL})
    message(FATAL_ERROR "${QUOLVA_SHERPA_ONNX_PACKAGE}@${QUOLVA_SHERPA_ONNX_VERSION}: sha256 ${digest}, "
                        "expected ${QUOLVA_SHERPA_ONNX_SHA256}")
  endif()
endif()

# Unpacked from the verified tarball on every configure, so a library in the
# build tree never differs from the checked package.
file(REMOVE_RECURSE ${QUOLVA_SHERPA_ONNX_WORK}/package)
list(TRANSFORM QUOLVA_SHERPA_ONNX_LIBS PREPEND package/ OUTPUT_VARIABLE members)
file(ARCHIVE_EXTRACT INPUT ${QUOLVA_SHERPA_ONNX_TARBALL} DESTINATION ${QUOLVA_SHERPA_ONNX_WORK} PATTERNS ${members})
file(MAKE_DIRECTORY ${QUOLVA_SHERPA_ONNX_LIB_DIR})
foreach(lib ${QUOLVA_SHERPA_ONNX_LIBS})
  file(COPY ${QUOLVA_SHERPA_ONNX_WORK}/package/${lib} DESTINATION ${QUOLVA_SHERPA_ONNX_LIB_DIR})
endforeach()

# Nothing links the library: the speech module opens it on first use
# (src/tts/sherpa_library.h) and finds it through the RUNPATH of the program.
# The executable sits beside the library; tests, tools and benchmarks sit one
# folder beside src/.
list(APPEND CMAKE_BUILD_RPATH "$ORIGIN" "$ORIGIN/../src")
add_library(quolva_sherpa_onnx INTERFACE)
target_link_libraries(quolva_sherpa_onnx INTERFACE ${CMAKE_DL_LIBS})
