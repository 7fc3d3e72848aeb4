# The web download stays under 2 MB.
find_program(MOTORCADE_NODE node)
if(MOTORCADE_NODE)
  add_test(NAME web.size COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/size.mjs ${PROJECT_SOURCE_DIR}/build/web)
  set_tests_properties(web.size PROPERTIES LABELS browser)
endif()
