# Empty values, control bytes in arguments, a file size limit and unwritable pictures: each is
# refused or reported with a clear line and the right exit status, never silently taken.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(ASCII 27 esc)
string(ASCII 7 bel)

# Runs the game with ARGN through the shell after `limit` (a ulimit command or ":"); <empty>
# stands for an empty argument, which a CMake list cannot hold.
function(run out_var rc_var limit)
  string(JOIN "' '" quoted ${ARGN})
  string(REPLACE "<empty>" "" quoted "${quoted}")
  execute_process(COMMAND sh -c "${limit}; exec '${MOTORCADE}' '${quoted}'"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

function(expect what rc want_rc text needle)
  string(FIND "${text}" "${needle}" at)
  if(NOT rc STREQUAL want_rc OR at EQUAL -1)
    message(FATAL_ERROR "${what}: expected status ${want_rc} and \"${needle}\", got ${rc}:\n${text}")
  endif()
endfunction()

foreach(option --data-dir --scene --screenshot)
  run(out rc : --headless --seconds 1 ${option} <empty>)
  expect("an empty ${option}" "${rc}" 2 "${out}" "${option} needs a value, not an empty one")
endforeach()

# A button name that would retitle the terminal reaches it escaped.
run(out rc : --headless --seconds 1 --data-dir ${WORK}/escape --press "${esc}]0;owned${bel}@0.5")
expect("a press with control bytes" "${rc}" 0 "${out}" "UI: no button named \"\\x1b]0;owned\\x07\"")
string(FIND "${out}" "${esc}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a raw escape byte reached the output:\n${out}")
endif()

# Past a file size limit the saves fail and say so; the signal does not end the game.
run(out rc "ulimit -f 0" --headless --seconds 1 --scene MainMenu --data-dir ${WORK}/limited)
expect("a headless run under ulimit -f 0" "${rc}" 0 "${out}" "File too large")

# A picture that cannot be written is reported with status 1, and an older one stays whole.
set(shot --scene GamePlay --level 1 --ads off --size 320x180 --seconds 0.2)
run(out rc : ${shot} --screenshot /dev/full)
expect("a screenshot to /dev/full" "${rc}" 1 "${out}" "cannot write /dev/full: not a regular file")
file(MAKE_DIRECTORY ${WORK}/pictures)
file(WRITE ${WORK}/pictures/old.png "the older picture")
run(out rc "ulimit -f 4" ${shot} --screenshot ${WORK}/pictures/old.png)
expect("a screenshot under ulimit -f 4" "${rc}" 1 "${out}" "cannot write ${WORK}/pictures/old.png: File too large")
file(READ ${WORK}/pictures/old.png kept)
file(GLOB left RELATIVE ${WORK}/pictures ${WORK}/pictures/*)
if(NOT kept STREQUAL "the older picture" OR NOT left STREQUAL "old.png")
  message(FATAL_ERROR "the failed screenshot harmed the older picture or left files behind: ${left}")
endif()
run(out rc : ${shot} --screenshot ${WORK}/pictures/old.png)
expect("a screenshot over an older one" "${rc}" 0 "${out}" "Screenshot written to ${WORK}/pictures/old.png")
