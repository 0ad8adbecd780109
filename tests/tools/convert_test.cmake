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

# A task that cannot be read leaves an existing output untouched and names
# what it refused on stderr; so does checking it.
file(READ ${TASK} task)
function(refused name from to error)
  string(REPLACE "${from}" "${to}" broken "${task}")
  if(broken STREQUAL task)
    message(FATAL_ERROR "${name}: the sample task has no ${from}")
  endif()
  file(WRITE ${OUT}/${name}.json "${broken}")
  file(WRITE ${OUT}/keep.jsz "old bytes")
  execute_process(COMMAND ${CLI} convert ${OUT}/${name}.json ${OUT}/keep.jsz RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: a broken task converted")
  endif()
  file(READ ${OUT}/keep.jsz kept)
  if(NOT kept STREQUAL "old bytes")
    message(FATAL_ERROR "${name}: a failed read changed the output")
  endif()
  if(NOT err MATCHES "${error}")
    message(FATAL_ERROR "${name}: no reading error on stderr: ${err}")
  endif()
  execute_process(COMMAND ${CLI} check ${OUT}/${name}.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${error}")
    message(FATAL_ERROR "${name}: check of a broken task: ${rc} ${err}")
  endif()
endfunction()

refused(school-kind "\"初中\"" "\"幼儿园\"" "TSchoolKindHelper.NameTo")
# Numbers beyond the float range, which would be saved as null.
refused(weight "\"班维权重\": 1," "\"班维权重\": 1e39," "TInst.CreateFromJosn.班维权重")
refused(scaling "\"Scaling\": 2," "\"Scaling\": 2e39," "TInst.CreateFromJosn.RU教师饭从容_午间.Scaling")
