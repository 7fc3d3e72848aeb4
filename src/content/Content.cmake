# The level files (assets/levels/*.json) go into the program as a generated header.
file(GLOB LEVEL_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/levels/*.json)
list(SORT LEVEL_FILES)
set(LEVEL_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/content/LevelFiles.h)
add_custom_command(OUTPUT ${LEVEL_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/content
  COMMAND ${CMAKE_COMMAND} "-DOUT=${LEVEL_HEADER}" "-DFILES=${LEVEL_FILES}" -P ${PROJECT_SOURCE_DIR}/tools/embed_levels.cmake
  DEPENDS ${LEVEL_FILES} ${PROJECT_SOURCE_DIR}/tools/embed_levels.cmake VERBATIM)
add_custom_target(motorcade_level_files DEPENDS ${LEVEL_HEADER})
add_dependencies(motorcade_content motorcade_level_files)
target_include_directories(motorcade_content PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
