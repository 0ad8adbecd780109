# Reads every engine header as a source of pk_model would (PK_MODEL_LIBRARY
# defined, from a folder of the model), in each way a path can be spelt,
# and expects the build to refuse each one; without the definition, the same
# reading must not be refused, so the refusal comes from the layer alone.
#   cmake -DCXX=... -DSRC=<repo>/src -P model_below_engine.cmake
set(refusal "pk_model includes an engine header")
file(GLOB_RECURSE headers RELATIVE ${SRC} ${SRC}/engine/*.h)
list(REMOVE_ITEM headers engine/above_model.h)
set(spellings)
foreach(h IN LISTS headers)
  list(APPEND spellings "\"${h}\"" "<${h}>" "\"../../${h}\"" "\"${SRC}/${h}\"")
endforeach()
set(failures)
foreach(spelling IN LISTS spellings)
  foreach(defined IN ITEMS ON OFF)
    set(defs)
    if(defined)
      set(defs -DPK_MODEL_LIBRARY)
    endif()
    file(WRITE ${WORK}/probe.cpp "#include ${spelling}\n")
    # Run from a model folder so that a relative spelling resolves as it
    # would in src/model/lessons; the probe is read from standard input.
    execute_process(COMMAND ${CXX} -std=c++20 -E ${defs} -I${SRC} -x c++ -o /dev/null -
      INPUT_FILE ${WORK}/probe.cpp WORKING_DIRECTORY ${SRC}/model/lessons
      ERROR_VARIABLE err OUTPUT_QUIET RESULT_VARIABLE rc)
    string(FIND "${err}" "${refusal}" at)
    if(defined AND at EQUAL -1)
      list(APPEND failures "not refused: #include ${spelling}")
    elseif(NOT defined AND NOT at EQUAL -1)
      list(APPEND failures "refused without the model's definition: #include ${spelling}")
    endif()
  endforeach()
endforeach()
list(LENGTH headers n)
if(n LESS 20)
  list(APPEND failures "only ${n} engine headers found under ${SRC}/engine")
endif()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${n} engine headers refused in every spelling")
