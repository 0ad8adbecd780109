# Converts the sample task through every format and back to JSON; the JSON
# written directly and after each round trip must be the same file.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "paike-cli ${ARGN} failed (${rc}): ${err}")
  endif()
endfunction()

run(convert ${TASK} ${OUT}/direct.json)
foreach(ext pk jsz pks)
  run(convert ${TASK} ${OUT}/task.${ext})
  run(convert ${OUT}/task.${ext} ${OUT}/back-${ext}.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/direct.json ${OUT}/back-${ext}.json
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${ext} does not round-trip")
  endif()
endforeach()

# A task that cannot be read leaves an existing output untouched.
file(READ ${TASK} task)
string(REPLACE "\"初中\"" "\"幼儿园\"" task "${task}")
file(WRITE ${OUT}/broken.json "${task}")
file(WRITE ${OUT}/keep.jsz "old bytes")
execute_process(COMMAND ${CLI} convert ${OUT}/broken.json ${OUT}/keep.jsz RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a broken task converted")
endif()
file(READ ${OUT}/keep.jsz kept)
if(NOT kept STREQUAL "old bytes")
  message(FATAL_ERROR "a failed read changed the output")
endif()
if(NOT err MATCHES "TSchoolKindHelper.NameTo")
  message(FATAL_ERROR "no reading error on stderr: ${err}")
endif()

# Checking the same task fails with the reading error on stderr.
execute_process(COMMAND ${CLI} check ${OUT}/broken.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "TSchoolKindHelper.NameTo")
  message(FATAL_ERROR "check of a broken task: ${rc} ${err}")
endif()
