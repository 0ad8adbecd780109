# What the command-line tool's script tests share; included by each script,
# which is run with CLI (the tool), OUT (its own output folder, emptied here)
# and, where JSON is compared, PYTHON.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

# Runs the tool, which must succeed; leaves its output in `out` and its
# messages in `err`.
function(run)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "paike-cli ${ARGN} failed (${rc}): ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The same as run, and nothing may be said on stderr.
function(run_quietly)
  run(${ARGN})
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "paike-cli ${ARGN} said: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The two JSON files hold the same object (keys in any order).
function(same_json a b)
  execute_process(COMMAND ${PYTHON} -c
    "import json,sys; sys.exit(0 if json.load(open(sys.argv[1],encoding='utf-8'))==json.load(open(sys.argv[2],encoding='utf-8')) else 1)"
    ${a} ${b} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${b} is not the object of ${a}")
  endif()
endfunction()

# Converts `text` with `from` replaced by `to`, saved as OUT/<name>.json,
# over an existing output: the tool must refuse it with exit code 1 and a
# message holding `named`, and leave the output as it was.
function(refused_conversion name text from to named)
  string(REPLACE "${from}" "${to}" broken "${text}")
  if(broken STREQUAL text)
    message(FATAL_ERROR "${name}: ${from} is not in the task")
  endif()
  file(WRITE ${OUT}/${name}.json "${broken}")
  file(WRITE ${OUT}/${name}-keep.json "old bytes")
  execute_process(COMMAND ${CLI} convert ${OUT}/${name}.json ${OUT}/${name}-keep.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${name} (${to}): exit ${rc}, ${err}")
  endif()
  string(FIND "${err}" "${named}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} (${to}): the message does not name ${named}: ${err}")
  endif()
  file(READ ${OUT}/${name}-keep.json kept)
  if(NOT kept STREQUAL "old bytes")
    message(FATAL_ERROR "${name}: a refused task changed the output")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Each case of a table: "from|to|named"; refused_conversion of each, named
# <prefix><index>.
function(refused_conversions prefix text)
  set(i 0)
  foreach(case IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 from)
    list(GET parts 1 to)
    list(GET parts 2 named)
    refused_conversion(${prefix}${i} "${text}" "${from}" "${to}" "${named}")
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()
