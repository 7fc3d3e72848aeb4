# Saved preferences in the browser's local storage across reloads.
find_program(MOTORCADE_NODE node)
if(MOTORCADE_NODE)
  add_test(NAME web.preferences
    COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/preferences.mjs ${PROJECT_SOURCE_DIR}/build/web)
  set_tests_properties(web.preferences PROPERTIES TIMEOUT 120 LABELS browser RESOURCE_LOCK browser)
endif()
