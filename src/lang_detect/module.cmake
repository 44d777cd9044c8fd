# CLD2 (libcld2-dev ships no pkg-config file). Debian splits it: libcld2 holds
# the detector with the small tables, libcld2_full only the full tables, which
# take the small ones' place when the full library is loaded first. Nothing
# calls into it directly, so it is linked even where the linker drops unused
# libraries.
find_library(CLD2_LIBRARY cld2 REQUIRED)
find_library(CLD2_FULL_LIBRARY cld2_full REQUIRED)
find_path(CLD2_INCLUDE_DIR cld2/public/compact_lang_det.h REQUIRED)
target_link_libraries(${QUOLVA_LAYER_TARGET} PUBLIC
  -Wl,--push-state,--no-as-needed ${CLD2_FULL_LIBRARY} -Wl,--pop-state ${CLD2_LIBRARY})
target_include_directories(${QUOLVA_LAYER_TARGET} PUBLIC ${CLD2_INCLUDE_DIR})
