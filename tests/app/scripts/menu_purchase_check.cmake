# A car bought in one run is still owned in the next run on the same data folder: the first run
# buys car 1 with the first run's cash and goes back; the second can take car 1 into level 1.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

function(run out)
  execute_process(COMMAND ${MOTORCADE} --headless --scene MainMenu --data-dir ${DATA} --ads off ${ARGN}
                  OUTPUT_VARIABLE log ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run ended with ${rc}:\n${log}\n${err}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

function(expect log text)
  string(FIND "${log}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${text}\" in the run's log:\n${log}")
  endif()
endfunction()

set(to_cars --press PlayButton@0.3 --press ChooseCarButton@0.5 --press Car1Button@0.7)
run(first ${to_cars} --press CarBuyButton@0.9 --press BuyYesButton@1.1 --press CarBackButton@1.3 --seconds 4)
expect("${first}" "total Cash: 1000")
expect("${first}" "Scene loaded: MainMenu")
run(second ${to_cars} --press CarBuyButton@0.9 --press CarPlayButton@1.1 --seconds 4)
# Owned: the buy button is gone and play takes the car into the level.
expect("${second}" "UI: button \"CarBuyButton\" is not active")
expect("${second}" "Scene loaded: GamePlay")
