# A task built by the new-task wizard's model converts to the same object,
# directly and through every other format.
include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)

run(convert ${TASK} ${OUT}/direct.json)
same_json(${TASK} ${OUT}/direct.json)
foreach(ext pk jsz pks)
  run(convert ${TASK} ${OUT}/task.${ext})
  run(convert ${OUT}/task.${ext} ${OUT}/back-${ext}.json)
  same_json(${TASK} ${OUT}/back-${ext}.json)
endforeach()

# Every lesson of the new task waits to be placed.
execute_process(COMMAND ${CLI} check ${OUT}/back-jsz.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Bans: 18\n.*lessons: 0 placed, [1-9][0-9]* waiting\n")
  message(FATAL_ERROR "check of the new task: ${rc} ${out} ${err}")
endif()
