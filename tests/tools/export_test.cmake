# Exports the sample task and reads the workbook back with xls-dump.
include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)

run(export ${TASK} ${OUT}/t.xls)
run(xls-dump ${OUT}/t.xls)
set(dump "${out}")
foreach(expected "\"name\":\"班级总课表\"" "\"name\":\"各班级分课表\"" "\"name\":\"教师总课表\"" "\"name\":\"各教师分课表\""
                 "\"A1课表\"" "\"张课表\"")
  string(FIND "${dump}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the workbook lacks ${expected}: ${dump}")
  endif()
endforeach()

# A task that cannot be read writes nothing; a wrong extension is refused.
file(WRITE ${OUT}/broken.json "{")
execute_process(COMMAND ${CLI} export ${OUT}/broken.json ${OUT}/broken.xls RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0 OR EXISTS ${OUT}/broken.xls)
  message(FATAL_ERROR "a broken task was exported")
endif()
execute_process(COMMAND ${CLI} export ${TASK} ${OUT}/t.txt RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an output that is not .xls was accepted")
endif()
