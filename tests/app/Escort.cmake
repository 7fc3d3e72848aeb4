# Level 1 played to its end through the input layer, as a player would: walk to the car, F, drive
# into the pickup zone, wait for the president, follow the motorcade round two corners, get out
# and walk into the finish zone.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.level1_escort
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/level1-escort
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/level1_escort_check.cmake)
  set_tests_properties(app.level1_escort PROPERTIES TIMEOUT 240 LABELS app)
endif()
