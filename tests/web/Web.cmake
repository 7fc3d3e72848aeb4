# Browser tests: each drives the web build in build/web/ (./dev test builds it first) in Chromium,
# one browser at a time.
find_program(MOTORCADE_NODE node)
if(MOTORCADE_NODE)
  function(motorcade_browser_test name)
    add_test(NAME web.${name}
      COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.mjs ${PROJECT_SOURCE_DIR}/build/web)
    set_tests_properties(web.${name} PROPERTIES TIMEOUT 120 LABELS browser RESOURCE_LOCK browser)
  endfunction()

  # The page loads without errors and the splash hands over to the main menu after 2.5 s.
  motorcade_browser_test(smoke)
  # The canvas click on the objective's OK button starts the countdown; a hidden page pauses it.
  motorcade_browser_test(gameplay)
  # Splash to level 1 through the menus by clicks and by taps; exit shows the closing screen.
  motorcade_browser_test(menus)
  # Saved preferences in the browser's local storage across reloads.
  motorcade_browser_test(preferences)
  # Level 1 by touch: the stick to the car, the get-in button, pedals and steering some 200 m up
  # the street and round the corner, the get-out button; where he ends up from the page's run
  # summary. The test steps the game's clock itself, so a busy machine only makes it slower.
  motorcade_browser_test(driving)
  set_tests_properties(web.driving PROPERTIES TIMEOUT 420)

  # Losing the graphics saves, says so, and starts the game again once they come back.
  motorcade_browser_test(contextloss)

  # The autoplay bot plays in the page's own frames, and wins an escort level and a family level
  # in pages whose game the test steps, drawn as it plays.
  motorcade_browser_test(autoplay)
  set_tests_properties(web.autoplay PROPERTIES TIMEOUT 300)

  # A recorded run replayed in the page gives the native replay's state hashes.
  add_test(NAME web.replay
    COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/replay.mjs ${PROJECT_SOURCE_DIR}/build/web $<TARGET_FILE:motorcade>)
  set_tests_properties(web.replay PROPERTIES TIMEOUT 180 LABELS browser RESOURCE_LOCK browser)

  # What the page downloads stays under 400 KB of brotli, as the build compressed it; no browser needed.
  add_test(NAME web.size COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/size.mjs ${PROJECT_SOURCE_DIR}/build/web)
  set_tests_properties(web.size PROPERTIES LABELS browser)

  # The web server: compressed copies by Accept-Encoding, its folder only, loopback only.
  add_test(NAME web.server COMMAND ${MOTORCADE_NODE} ${CMAKE_CURRENT_LIST_DIR}/server.mjs)
  set_tests_properties(web.server PROPERTIES LABELS browser)
endif()
