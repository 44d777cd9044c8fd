# The embedded asset table: every file of web/dist brotli-compressed, embedded
# with .incbin and placed by a perfect hash (tools/gen_asset_table.py). The
# static library quolva_assets holds the generated data; the lookup itself
# lives in src/shell/asset_table.cpp.

enable_language(ASM)

find_program(QUOLVA_BROTLI brotli REQUIRED)

set(QUOLVA_ASSETS_DIR ${QUOLVA_GENERATED_DIR}/assets)
set(QUOLVA_ASSETS_OUTPUTS
  ${QUOLVA_ASSETS_DIR}/asset_streams.S
  ${QUOLVA_ASSETS_DIR}/asset_table_data.cpp)

add_custom_command(
  OUTPUT ${QUOLVA_ASSETS_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_asset_table.py
          --dist ${QUOLVA_WEB_DIST} --out ${QUOLVA_ASSETS_DIR}
  DEPENDS ${QUOLVA_WEB_STAMP} web_dist ${CMAKE_SOURCE_DIR}/tools/gen_asset_table.py
  COMMENT "Compressing web/dist into the embedded asset table"
  VERBATIM)

add_library(quolva_assets STATIC ${QUOLVA_ASSETS_OUTPUTS})
target_include_directories(quolva_assets PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_features(quolva_assets PRIVATE cxx_std_20)
