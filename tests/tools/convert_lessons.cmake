# The task with every kind of entity data, given a timetable: placed, locked,
# waiting, one-week and combination lessons. It converts to the same object
# directly and through the compressed archive; a stored lesson that no longer
# fits is read as waiting and named on stderr (exit 0); a broken "Patts" is
# refused with exit code 1, a message naming the entry, and the output left
# alone.
include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)

# The task's validation verdict (exit 3 when it fails) is not what this checks.
function(expect_lessons file placed waiting)
  execute_process(COMMAND ${CLI} check ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT (rc EQUAL 0 OR rc EQUAL 3) OR NOT err STREQUAL "")
    message(FATAL_ERROR "paike-cli check ${file} failed (${rc}): ${err}")
  endif()
  if(NOT out MATCHES "\nlessons: ${placed} placed, ${waiting} waiting\n")
    message(FATAL_ERROR "${file}: expected ${placed} placed, ${waiting} waiting: ${out}")
  endif()
endfunction()

# Elements: 0 A1 语文 ×5, 1 A2 语文 ×5|4, 2 A1+A2 数学 ×6, 3 B1 数学 ×6,
# 4 B1 体育 ×2, 5 A1 体育 ×2. A1 has 语文 then 体育 as one combined run;
# B1 has 体育 in the odd week and 数学 in the even week at one time.
set(patts [=[
  "Patts": [
    {"Parkets": "&102,~306,~,~", "Q": "正", "def": "0-1"},
    {"Parkets": "~000,~,~,~", "Q": "正", "def": "1-1"},
    {"Parkets": "&", "Q": "正", "def": "1-10"},
    {"Parkets": "~101,~,~,~,~,~", "Q": "正", "def": "2-1"},
    {"Parkets": "~,~,~,~,~", "Q": "正", "def": "3-1"},
    {"Parkets": "~", "Q": "正", "def": "3-10"},
    {"Parkets": "~", "Q": "正", "def": "4-1"},
    {"Parkets": "~", "Q": "正", "def": "4-11"},
    {"Parkets": "~", "Q": "正", "def": "5-1"},
    {"Parkets": "&201", "Q": "正", "def": "(0-0,5-1)"},
    {"Parkets": "~300", "Q": "正", "def": "(4-00,3-01)"}
  ]]=])
file(READ ${TASK} entities)
string(REGEX REPLACE "\"Patts\": \\[[^]]*\\]" "${patts}" task "${entities}")
if(task STREQUAL entities)
  message(FATAL_ERROR "the entity task has no \"Patts\" to replace")
endif()
set(TASK ${OUT}/lessons.json)
file(WRITE ${TASK} "${task}")

run_quietly(convert ${TASK} ${OUT}/lessons-out.json)
same_json(${TASK} ${OUT}/lessons-out.json)
run_quietly(convert ${TASK} ${OUT}/lessons.jsz)
run_quietly(convert ${OUT}/lessons.jsz ${OUT}/back.json)
same_json(${TASK} ${OUT}/back.json)
expect_lessons(${TASK} 6 20)

# Each case: the text replaced, its replacement, what stderr names, and the
# lessons then placed and waiting.
set(misfits
  "\"~\", \"Q\": \"正\", \"def\": \"5-1\"|\"~102\", \"Q\": \"正\", \"def\": \"5-1\"|\"Patts\" 第9项（A1 体育）的第1份课原排在第⑵天 第3节（102），该处已排有其他课|6|20"
  "\"~300\"|\"~406\"|\"Patts\" 第11项（B1 体育,B1 数学）的第1份课原排在第⑸天 第7节（406），该处不能从这一节开始排这组课|5|21"
  "\"&102,~306,~,~\"|\"&102,~102,~,~\"|\"Patts\" 第1项（A1 语文）的第2份课原排在第⑵天 第3节（102），该处已排有其他课|5|21"
)
set(i 0)
foreach(case IN LISTS misfits)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 named)
  list(GET parts 3 placed)
  list(GET parts 4 waiting)
  string(REPLACE "${from}" "${to}" misfit "${task}")
  if(misfit STREQUAL task)
    message(FATAL_ERROR "misfit ${i}: ${from} is not in the task")
  endif()
  file(WRITE ${OUT}/misfit${i}.json "${misfit}")
  execute_process(COMMAND ${CLI} convert ${OUT}/misfit${i}.json ${OUT}/misfit${i}-out.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(FIND "${err}" "${named}" at)
  if(NOT rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "misfit ${i} (${to}): exit ${rc}, ${err}")
  endif()
  # What was written is a sound task with that lesson waiting.
  run_quietly(convert ${OUT}/misfit${i}-out.json ${OUT}/misfit${i}-again.json)
  same_json(${OUT}/misfit${i}-out.json ${OUT}/misfit${i}-again.json)
  expect_lessons(${OUT}/misfit${i}-out.json ${placed} ${waiting})
  math(EXPR i "${i} + 1")
endforeach()

set(refused
  "\"def\": \"2-1\"|\"def\": \"7-1\"|\"Patts\" 第4项 \"def\" 的值 \"7-1\" 不能接受（教学计划序号不在范围内）"
  "\"def\": \"1-10\"|\"def\": \"1-100\"|\"Patts\" 第3项 \"def\""
  "\"(0-0,5-1)\"|\"(0-0,5-0)\"|\"Patts\" 第10项 \"def\""
  "\"&201\"|\"&1001\"|\"Patts\" 第10项 \"Parkets\""
  "\"~101,|\"x101,|\"Patts\" 第4项 \"Parkets\""
  "\"~000,|\"~0,|\"Patts\" 第2项 \"Parkets\""
  "\"Q\": \"正\", \"def\": \"0-1\"|\"Q\": \"补\", \"def\": \"0-1\"|\"Patts\" 第1项 \"Q\""
)
refused_conversions(refused "${task}" ${refused})
