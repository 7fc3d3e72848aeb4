# The menus as the program runs them: a purchase lasts from one run to the next, and the road
# from the splash to level 1 by presses.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.menu_purchase_lasts
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/menu-purchase
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/menu_purchase_check.cmake)
  set_tests_properties(app.menu_purchase_lasts PROPERTIES TIMEOUT 120 LABELS app)
endif()
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.menu_road
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/menu-road
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/menu_road_check.cmake)
  set_tests_properties(app.menu_road PROPERTIES TIMEOUT 120 LABELS app)
endif()
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.remapped_drive
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/remapped-drive
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/remapped_drive_check.cmake)
  set_tests_properties(app.remapped_drive PROPERTIES TIMEOUT 180 LABELS app)
endif()
