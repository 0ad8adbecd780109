# The task with every kind of entity data converts to the same object (keys in
# any order), directly and through the compressed archive; malformed entity
# data is refused with exit code 1 and a message naming the key and the value,
# and leaves an existing output alone.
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

run(convert ${TASK} ${OUT}/full.json)
same_json(${TASK} ${OUT}/full.json)
run(convert ${TASK} ${OUT}/full.jsz)
run(convert ${OUT}/full.jsz ${OUT}/back.json)
same_json(${TASK} ${OUT}/back.json)

# An older file kept a teacher requirement's range under "DHR" and had no
# "CourseLtd" (every teacher requirement limited its courses): it reads as
# the same task and is written in today's form.
execute_process(COMMAND ${PYTHON} -c
  "import json,sys; t=json.load(open(sys.argv[1],encoding='utf-8'))
for r in t['TistsCustom']:
    assert r.pop('CourseLtd') is True
    r['DHR'] = r.pop('TimapDH')
json.dump(t, open(sys.argv[2],'w',encoding='utf-8'), ensure_ascii=False)"
  ${TASK} ${OUT}/legacy.json RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the older form could not be made")
endif()
run(convert ${OUT}/legacy.json ${OUT}/legacy-today.json)
same_json(${TASK} ${OUT}/legacy-today.json)

file(READ ${TASK} task)
# Each case: the text replaced, its replacement, and what the message names.
set(cases
  "\"Name\": \"王\"|\"Name\": \"王-五\"|\"Teachers\" 第3项 \"Name\""
  "\"Name\": \"A2\"|\"Name\": \"A1\"|班级名称不得与其他班级或班级组重复"
  "\"NameSpecified\": \"实验班\"|\"NameSpecified\": \"A1\"|\"BanGroups\" 第6项 \"NameSpecified\""
  "\"GroupKind\": \"ZHUREN\"|\"GroupKind\": \"HEAD\"|TTGKHelper.FNSTo"
  "\"Xiaos\": \"东校,西校\"|\"Xiaos\": \"东校,西校,南校\"|南校"
  "\"Teachers\": \"李\"|\"Teachers\": \"赵\"|\"Elems\" 第3项 \"Teachers\""
  "\"Name\": \"体育\"|\"Name\": \"体~育\"|\"Courses\" 第3项 \"Name\""
  "\"RG互斥日节\": \"D0H0×,D1H1○\"|\"RG互斥日节\": \"D9H0×\"|\"RG互斥日节\""
  "\"Bans\": \"B1,A1\"|\"Bans\": \"B1,Z9\"|\"Bistls\" 第1项 \"Bans\""
  "\"RG\": \"R≤2\"|\"RG\": \"R≤\"|\"BistsCustom\" 第2项 \"RG\""
  "\"Teachers\": \"李,张\"|\"Teachers\": \"李,李\"|\"TistsCustom\" 第1项 \"Teachers\""
  "\"lll\": 2|\"lll\": 5|\"Bistls\" 第1项 \"lll\""
)
set(i 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 named)
  string(REPLACE "${from}" "${to}" broken "${task}")
  if(broken STREQUAL task)
    message(FATAL_ERROR "case ${i}: ${from} is not in the task")
  endif()
  file(WRITE ${OUT}/broken${i}.json "${broken}")
  file(WRITE ${OUT}/keep${i}.json "old bytes")
  execute_process(COMMAND ${CLI} convert ${OUT}/broken${i}.json ${OUT}/keep${i}.json
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "case ${i} (${to}): exit ${rc}, ${err}")
  endif()
  string(FIND "${err}" "${named}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case ${i} (${to}): the message does not name ${named}: ${err}")
  endif()
  file(READ ${OUT}/keep${i}.json kept)
  if(NOT kept STREQUAL "old bytes")
    message(FATAL_ERROR "case ${i}: a refused task changed the output")
  endif()
  math(EXPR i "${i} + 1")
endforeach()
