# Runs the gameplay scene twice with the same ad seed and a revive, and compares the logs.
function(run_game out_var dir)
  file(REMOVE_RECURSE ${dir})
  execute_process(
    COMMAND ${MOTORCADE} --headless --seconds 60 --data-dir ${dir} --scene GamePlay --level 1
            --press OkObjectiveButton@1 --press PauseButton@20 --press PauseRestartButton@21
            --ads seed=11,fill_rate=0.5,display_failure_rate=0.3,interstitial_seconds=3
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}:\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_game(first ${WORK}/first)
run_game(second ${WORK}/second)
string(FIND "${first}" "Interstitial" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the run raised no interstitial events:\n${first}")
endif()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs with the same seed differ:\n--- first\n${first}\n--- second\n${second}")
endif()
