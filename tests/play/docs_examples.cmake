# Replays every play script a document shows, in the shift: each fenced block whose first line is
# the header "play-script 1". Fails when the document shows none or one does not pass.
#   cmake -DDOC=file.md -DGAME=shawarma -DASSETS=dir -DWORK=dir -P docs_examples.cmake
file(READ "${DOC}" text)
string(REGEX MATCHALL "```\n(play-script [^`]*)```" blocks "${text}")
list(LENGTH blocks count)
if(count EQUAL 0)
  message(FATAL_ERROR "${DOC} shows no play script")
endif()
file(REMOVE_RECURSE "${WORK}")
set(n 0)
foreach(block IN LISTS blocks)
  math(EXPR n "${n} + 1")
  string(REGEX REPLACE "^```\n" "" script "${block}")
  string(REGEX REPLACE "```$" "" script "${script}")
  file(WRITE "${WORK}/example-${n}.play" "${script}")
  execute_process(COMMAND "${GAME}" --headless --script "${WORK}/example-${n}.play" --seed 1 --assets "${ASSETS}"
                          --data-dir "${WORK}/data-${n}"
                          --scene "env final scene"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "example ${n} of ${DOC} exits with ${status}:\n${script}\n${out}${err}")
  endif()
endforeach()
message(STATUS "${count} examples of ${DOC} pass")
