# A faulty level file tried out with --level-file: the game says what is wrong and goes back to
# the menu, rather than playing half a level or stopping.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  motorcade_app_check(faulty_level_file faulty_level_check 120
                      -DFIXTURE=${PROJECT_SOURCE_DIR}/tests/content/fixtures/level03-unknown-street.json)
endif()
