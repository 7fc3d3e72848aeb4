# Browser tests: they drive the web build in build/web/ (./dev test builds it first) in Chromium.
find_program(MOTORCADE_NODE node)
if(MOTORCADE_NODE)
  add_test(NAME web.smoke
    COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/smoke.mjs ${PROJECT_SOURCE_DIR}/build/web)
  set_tests_properties(web.smoke PROPERTIES TIMEOUT 120 LABELS browser RESOURCE_LOCK browser)
endif()
