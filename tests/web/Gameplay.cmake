# The level in the browser: the canvas click on the objective's OK button starts the countdown,
# a hidden page pauses it.
find_program(MOTORCADE_NODE node)
if(MOTORCADE_NODE)
  add_test(NAME web.gameplay
    COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/gameplay.mjs ${PROJECT_SOURCE_DIR}/build/web)
  set_tests_properties(web.gameplay PROPERTIES TIMEOUT 120 LABELS browser RESOURCE_LOCK browser)
endif()
