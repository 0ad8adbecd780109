# A task built by the new-task wizard's model converts to the same object,
# directly and through every other format, and paike-cli schedule schedules it.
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

# The new task passes the validation before scheduling and is scheduled; the
# same seed gives the same file.
foreach(n 1 2)
  execute_process(COMMAND ${CLI} schedule --seed 5 ${OUT}/back-jsz.json ${OUT}/scheduled-${n}.jsz
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^placed [1-9][0-9]*/[1-9][0-9]*, waiting [0-9]+, ")
    message(FATAL_ERROR "schedule of the new task: ${rc} ${out} ${err}")
  endif()
endforeach()
file(SHA256 ${OUT}/scheduled-1.jsz h1)
file(SHA256 ${OUT}/scheduled-2.jsz h2)
if(NOT h1 STREQUAL h2)
  message(FATAL_ERROR "the same seed gave two different timetables")
endif()
execute_process(COMMAND ${CLI} check ${OUT}/scheduled-1.jsz RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "lessons: [1-9][0-9]* placed, ")
  message(FATAL_ERROR "check of the scheduled task: ${rc} ${out} ${err}")
endif()
