# Compiles data/*.json into app_content (see embed_data.cmake); included by app/CMakeLists.txt
# after the app_content library is declared.
file(GLOB CONTENT_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.json)
set(CONTENT_EMBEDDED_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/content/embedded_data_files.cpp)
add_custom_command(
  OUTPUT ${CONTENT_EMBEDDED_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${CMAKE_SOURCE_DIR}/data -DOUTPUT=${CONTENT_EMBEDDED_SOURCE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/content/embed_data.cmake
  DEPENDS ${CONTENT_DATA_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/content/embed_data.cmake
  COMMENT "Embedding data/*.json"
  VERBATIM)
target_sources(app_content PRIVATE ${CONTENT_EMBEDDED_SOURCE})
if(TARGET app_content_tests)
  target_compile_definitions(app_content_tests
                             PRIVATE KITCHEN_CONTENT_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
endif()
