# A faulty level file tried out with --level-file: the game says what is wrong and goes back to
# the menu, rather than playing half a level or stopping.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.faulty_level_file
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/faulty-level
            -DFIXTURE=${PROJECT_SOURCE_DIR}/tests/content/fixtures/level03-unknown-street.json
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/faulty_level_check.cmake)
  set_tests_properties(app.faulty_level_file PROPERTIES TIMEOUT 120 LABELS app)
endif()
