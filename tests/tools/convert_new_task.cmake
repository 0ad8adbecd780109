# A task built by the new-task wizard's model converts to the same object,
# directly and through every other format.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(run)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "paike-cli ${ARGN} failed (${rc}): ${err}")
  endif()
endfunction()

function(same_json a b)
  execute_process(COMMAND ${PYTHON} -c
    "import json,sys; sys.exit(0 if json.load(open(sys.argv[1],encoding='utf-8'))==json.load(open(sys.argv[2],encoding='utf-8')) else 1)"
    ${a} ${b} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${b} is not the object of ${a}")
  endif()
endfunction()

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
