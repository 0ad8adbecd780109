#pragma once

#include <QStringList>

namespace pktest {

// The keys under which a task file stores the rule switches, in the order of
// the rule registry: a parted rule has one key per part.
inline QStringList ruleSwitchKeys()
{
    return {
        "RU科目单时班数上限", "RU科目指定日节不排", "RU班级指定时间不排节连", "RU课素时区分布_好节次自动",
        "RU课素时区分布_最好节次自动", "RU课素时区分布_自定义", "RU班级指定时间节连分布", "RU课素不得非法连堂",
        "RU课素周期影响均衡", "RU课素一天半天不多堂", "RU班级指定周日节预排", "RU班级指定日节不排",
        "RU班级非法空课尽量少", "RU班级课性周期影响均衡_文", "RU班级课性周期影响均衡_理", "RU班级课性周期影响均衡_体",
        "RU班级课性周期影响均衡_趣", "RU班级课负周期影响均衡", "RU班级前后节互斥科目对", "RU班级科目前后节次不相邻",
        "RU班级科目一天半天不相容", "RU教师指定周日节预排", "RU教师指定日节不排", "RU教师指定时间课数分布",
        "RU教师同嫌课量上限", "RU教师单时课数禁超一", "RU教师单趟课数上限", "RU教师区间不多趟", "RU教师单口课数上限",
        "RU教师单日课数上限", "RU教师正课进度对齐", "RU教师同组正课一天不多头", "RU教师有课口数多少",
        "RU教师有课日数多少", "RU教师有课日课数尽量均衡", "RU教师一天不多口", "RU教师饭从容_午间", "RU教师饭从容_晚间",
        "RU教师一天不多强备课组", "RU教师一天半天不多校", "RU教师一天之内课时跨度上限", "RU教师周末周首不都有课",
        "RU教师主科所教各班连上", "RU资源指定日节不排", "RU资源单时用量不超限", "RU教师指定日节互斥",
    };
}

} // namespace pktest
