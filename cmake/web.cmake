# The front end's production build (web/dist), rerun whenever one of its
# sources changes. Other parts of the build depend on the target web_dist and
# read the output from QUOLVA_WEB_DIST.

find_program(QUOLVA_NPM npm REQUIRED)

set(QUOLVA_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(QUOLVA_WEB_DIST ${QUOLVA_WEB_DIR}/dist)
set(QUOLVA_WEB_STAMP ${QUOLVA_GENERATED_DIR}/web_dist.stamp)

file(GLOB_RECURSE QUOLVA_WEB_SOURCES CONFIGURE_DEPENDS
  ${QUOLVA_WEB_DIR}/src/*
  ${QUOLVA_WEB_DIR}/pages/*
  ${QUOLVA_WEB_DIR}/public/*)
list(APPEND QUOLVA_WEB_SOURCES
  ${QUOLVA_WEB_DIR}/package.json
  ${QUOLVA_WEB_DIR}/package-lock.json
  ${QUOLVA_WEB_DIR}/vite.config.ts
  ${QUOLVA_WEB_DIR}/tsconfig.json
  ${CMAKE_SOURCE_DIR}/app/endpoints.json)

add_custom_command(
  OUTPUT ${QUOLVA_WEB_STAMP}
  COMMAND ${QUOLVA_NPM} run build
  COMMAND ${CMAKE_COMMAND} -E touch ${QUOLVA_WEB_STAMP}
  WORKING_DIRECTORY ${QUOLVA_WEB_DIR}
  DEPENDS ${QUOLVA_WEB_SOURCES}
  COMMENT "Building the front end into web/dist"
  VERBATIM)
add_custom_target(web_dist DEPENDS ${QUOLVA_WEB_STAMP})
