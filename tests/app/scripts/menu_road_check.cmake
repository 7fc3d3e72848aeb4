# The whole road headless, by presses on the real UI: splash, main menu, level selection, level 1,
# car selection, play, and the gameplay scene with level 1's objective.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${MOTORCADE} --headless --data-dir ${DATA} --ads off
                        --press PlayButton@3 --press Level1Button@3.3 --press ChooseCarButton@3.6
                        --press CarPlayButton@3.9 --seconds 7
                OUTPUT_VARIABLE log ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run ended with ${rc}:\n${log}\n${err}")
endif()
set(at 0)
foreach(line "Scene loaded: Splash" "Scene loaded: MainMenu" "Scene loaded: GamePlay")
  string(FIND "${log}" "${line}" found)
  if(found EQUAL -1 OR found LESS at)
    message(FATAL_ERROR "no \"${line}\" in its place in the run's log:\n${log}")
  endif()
  set(at ${found})
endforeach()
string(FIND "${log}" "is not active" refused)
if(NOT refused EQUAL -1)
  message(FATAL_ERROR "a press found its button hidden:\n${log}")
endif()
