# Takes two pictures of level 1 (the objective dialog, then the pause dialog) and checks that
# each is a PNG of the asked size and that they differ.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(shoot name)
  execute_process(COMMAND ${MOTORCADE} --scene GamePlay --level 1 --ads off --size 640x360 ${ARGN}
                          --screenshot ${OUT}/${name}.png
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the screenshot run ended with ${rc}:\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Screenshot written to ${OUT}/${name}.png" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no report of the written screenshot:\n${out}")
  endif()
  # PNG signature, then the IHDR chunk's width and height (big-endian) at bytes 16..23.
  file(READ ${OUT}/${name}.png head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "0000028000000168")
    message(FATAL_ERROR "${name}.png is not a 640x360 PNG: ${head}")
  endif()
endfunction()

shoot(objective --seconds 1.5)
shoot(paused --seconds 3 --press OkObjectiveButton@1 --press PauseButton@2)
file(SHA256 ${OUT}/objective.png a)
file(SHA256 ${OUT}/paused.png b)
if(a STREQUAL b)
  message(FATAL_ERROR "the objective and pause pictures are the same")
endif()
