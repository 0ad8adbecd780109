# Converts the sample task through every format and back to JSON; the JSON
# written directly and after each round trip must be the same file.
include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)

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
  refused_conversion(${name} "${task}" "${from}" "${to}" "${error}")
  execute_process(COMMAND ${CLI} check ${OUT}/${name}.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${error}")
    message(FATAL_ERROR "${name}: check of a broken task: ${rc} ${err}")
  endif()
endfunction()

refused(school-kind "\"初中\"" "\"幼儿园\"" "\"SchoolKind\" 的值 \"幼儿园\" 不能接受（学校类型应为 学前、小学、初中、高中 或 院校）")
# Numbers beyond the float range, which would be saved as null.
refused(weight "\"班维权重\": 1," "\"班维权重\": 1e39," "\"班维权重\" 的值 \"1e")
refused(scaling "\"Scaling\": 2," "\"Scaling\": 2e39," "\"RU教师饭从容_午间\" \"Scaling\" 的值")
# Negative weights would turn penalties into rewards.
refused(negative-weight "\"班维权重\": 1," "\"班维权重\": -1," "\"班维权重\" 的值 \"-1\" 不能接受（权重应在 0 到")
refused(negative-scaling "\"Scaling\": 2," "\"Scaling\": -2," "\"RU教师饭从容_午间\" \"Scaling\" 的值 \"-2\"")
