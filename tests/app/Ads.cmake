if(TARGET motorcade AND NOT EMSCRIPTEN)
  # A real headless run with a configured SDK key: the key must appear in no output and no file.
  add_test(NAME app.ads_key_never_shown
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/ads-key
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/ads_key_check.cmake)
  # Two headless runs with the same seed print the same log, ad events included, at the same times.
  add_test(NAME app.ads_seeded_runs_repeat
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/ads-seed
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/ads_seed_check.cmake)
  set_tests_properties(app.ads_key_never_shown app.ads_seeded_runs_repeat PROPERTIES TIMEOUT 300 LABELS app)
endif()
