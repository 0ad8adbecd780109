# The task with every kind of entity data converts to the same object (keys in
# any order), directly and through the compressed archive; malformed entity
# data is refused with exit code 1 and a message naming the key and the value,
# and leaves an existing output alone.
include(${CMAKE_CURRENT_LIST_DIR}/cli_steps.cmake)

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
  "\"GroupKind\": \"ZHUREN\"|\"GroupKind\": \"HEAD\"|\"GroupKind\" 的值 \"HEAD\" 不能接受（教师组类型应为 ALL、ZHUREN"
  "\"Xiaos\": \"东校,西校\"|\"Xiaos\": \"东校,西校,南校\"|南校"
  "\"Teachers\": \"李\"|\"Teachers\": \"赵\"|\"Elems\" 第3项 \"Teachers\""
  "\"Name\": \"体育\"|\"Name\": \"体~育\"|\"Courses\" 第3项 \"Name\""
  "\"RG互斥日节\": \"D0H0×,D1H1○\"|\"RG互斥日节\": \"D9H0×\"|\"RG互斥日节\""
  "\"Bans\": \"B1,A1\"|\"Bans\": \"B1,Z9\"|\"Bistls\" 第1项 \"Bans\""
  "\"RG\": \"R≤2\"|\"RG\": \"R≤\"|\"BistsCustom\" 第2项 \"RG\""
  "\"Teachers\": \"李,张\"|\"Teachers\": \"李,李\"|\"TistsCustom\" 第1项 \"Teachers\""
  "\"lll\": 2|\"lll\": 5|\"Bistls\" 第1项 \"lll\""
)
refused_conversions(broken "${task}" ${cases})
