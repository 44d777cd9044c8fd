# The application context's texts (built-in configuration, access-control
# tables, endpoints, window-global API scripts) compiled into the executable.
# The test build compiles the test endpoints file, whose keys the tests know.
if(QUOLVA_TEST_BUILD)
  set(QUOLVA_ENDPOINTS_FILE ${CMAKE_SOURCE_DIR}/app/endpoints.test.json)
else()
  set(QUOLVA_ENDPOINTS_FILE ${CMAKE_SOURCE_DIR}/app/endpoints.json)
endif()
file(GLOB QUOLVA_APP_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.json ${CMAKE_SOURCE_DIR}/app/api/*.js ${CMAKE_SOURCE_DIR}/app/icons/*)
add_custom_command(
  OUTPUT ${QUOLVA_GENERATED_DIR}/app_context_data.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/embed_app_context.py
          ${CMAKE_SOURCE_DIR}/app ${QUOLVA_ENDPOINTS_FILE} ${QUOLVA_GENERATED_DIR}/app_context_data.cpp
  DEPENDS ${QUOLVA_APP_INPUTS} ${CMAKE_SOURCE_DIR}/tools/embed_app_context.py
  COMMENT "Embedding the application context"
  VERBATIM)
add_library(quolva_app_context_data STATIC ${QUOLVA_GENERATED_DIR}/app_context_data.cpp)
target_include_directories(quolva_app_context_data PUBLIC ${CMAKE_SOURCE_DIR}/src)
