/*
 * Holds one constant declaration row per rule and answers every TDeclaredRule query from its row
 * m_decl: names, titles, parts, strengths, modes, numeric-limit tendencies and how marks are
 * shown. A parted rule takes per-part answers from the row's parts and sends the unparted queries
 * to TRule, while an unparted rule does the reverse. ruleDecl looks rows up by 1-based rule
 * number, and InitRules adds the rule objects in the same order as the rows, so the two lists must
 * be kept in step.
 */
#include "model/rules/rules.h"

#include "core/fault.h"

namespace pk {

namespace {

// Presets for the nl field, shared by several rows: which of ≥, = and ≤ a numeric setting may use,
// plus the automatic and 单双周乘除2 flags. DeclareNL, DeclareNLTends, DeclareNLAuto and
// DeclareNL单双周乘除2 read these flags back unchanged.
constexpr TRuleNLDecl kAtMost{.le = true};
constexpr TRuleNLDecl kAtMost单双{.le = true, .单双周乘除2 = true};
constexpr TRuleNLDecl kAtMostAuto单双{.le = true, .automatic = true, .单双周乘除2 = true};
constexpr TRuleNLDecl kThreeTends{.ge = true, .eq = true, .le = true, .automatic = true, .单双周乘除2 = true};

// The second entry is left empty, so its character is zero and RegistModes skips it. A space is a
// nonzero character, so one(u' ', …) still registers exactly one mode.
constexpr std::array<TRuleModeDecl, 2> one(char16_t c, const char *name) { return {{{c, name}, {}}}; }
// Two modes, 口 for the half-day form and 日 for the day form. Each row that uses them also sets
// unnamedMode to 口, so a setting that names no mode means the half-day form.
constexpr std::array<TRuleModeDecl, 2> kHalfDayDay{{{u'口', "不排同半天"}, {u'日', "不排同一天"}}};

// Rows in registration order: row i is rule #(i + 1).
const TRuleDecl kRules[RuleCount] = {
    {.name = "科目单时班数上限", .title = "科目同一时间上课班数上限", .y = true, .r = true,
     .hitClass = "THITCourseWDHour", .nl = kAtMost},
    {.name = "科目指定日节不排", .title = "科目指定时间不排课", .y = true, .r = true, .strength = 50,
     .hitClass = "THITElemWDHour", .modes = one(u' ', "不排"), .fns = TRuleFNS::CheckMarks,
     .hint = "科目指定时间不排违反"},
    {.name = "班级指定时间不排节连", .title = "指定时间不排节连", .y = true, .r = true,
     .hitClass = "THITBanWDHour", .modes = one(u' ', "不排"), .fns = TRuleFNS::CheckMarks,
     .hint = "指定时间不排节连违反"},
    {.name = "课素时区分布", .y = true, .r = true, .hitClass = "", .nl = kThreeTends, .unnamedMode = u'=',
     .partCount = 3,
     .parts = {{{"好节次自动", "好节次课时分配", 200, false},
                {"最好节次自动", "最好节次课时分配", 1000, false},
                {"自定义", "班级指定时间课时分布要求", 100, true},
                {}}}},
    {.name = "班级指定时间节连分布", .title = "班级指定时间节连分布", .y = true, .r = true,
     .hitClass = "THITBanBistl", .nl = kThreeTends, .unnamedMode = u'='},
    {.name = "课素不得非法连堂", .title = "禁止非法连课", .r = true, .hitClass = "THITElemWDSegmenta",
     .modes = one(u' ', "不非法连堂")},
    {.name = "课素周期影响均衡", .title = "一周之内同一科目均衡安排", .y = true, .strength = 999999,
     .hitClass = "THITElem", .shown = false, .modes = one(u' ', "均衡")},
    {.name = "课素一天半天不多堂", .title = "一天半天同科不排多次", .y = true, .r = true,
     .hitClass = "THITElem", .modes = kHalfDayDay, .unnamedMode = u'口'},
    {.name = "班级指定周日节预排", .title = "班级指定时间预排", .r = true, .strength = 5555,
     .hitClass = "THITBanWDHour", .modes = one(u' ', "预排"), .fns = TRuleFNS::Refused,
     .hint = "班级指定时间预排违反"},
    {.name = "班级指定日节不排", .title = "班级指定时间不排课", .y = true, .r = true, .strength = 9999,
     .hitClass = "THITBanWDHour", .modes = one(u' ', "不排"), .fns = TRuleFNS::CheckMarks,
     .hint = "班级指定时间不排违反"},
    {.name = "班级非法空课尽量少", .title = "课时充分安排,避免空课", .y = true, .hitClass = "THITBan",
     .shown = false, .modes = one(u' ', "不空课")},
    {.name = "班级课性周期影响均衡", .y = true, .hitClass = "THITBanKex", .modes = one(u' ', "均衡"),
     .partCount = 4,
     .parts = {{{"文", "文科各天均衡兼排", 1, false},
                {"理", "理科各天均衡兼排", 1, false},
                {"体", "体育活动类课各天均衡兼排", 1, false},
                {"趣", "趣味类课各天均衡兼排", 1, false}}},
     .nulOutsideParts = true},
    {.name = "班级课负周期影响均衡", .title = "学生各天学习负荷均衡", .y = true, .hitClass = "THITBan",
     .shown = false, .modes = one(u' ', "均衡")},
    {.name = "班级前后节互斥科目对", .title = "特定科目前后节次互斥", .y = true, .hitClass = "THITBanWD无间",
     .modes = one(u' ', "之前不排"), .fns = TRuleFNS::CheckMarks},
    {.name = "班级科目前后节次不相邻", .title = "互斥科目不排前一节", .y = true, .r = true,
     .hitClass = "THITBanWD无间", .modes = one(u' ', "不排前一节"), .fns = TRuleFNS::CheckMarks},
    // Its values sit on two item classes, one per mode.
    {.name = "班级科目一天半天不相容", .title = "互斥科目不排同一天同半天", .y = true, .r = true,
     .hitClass = nullptr, .modes = kHalfDayDay, .unnamedMode = u'口'},
    {.name = "教师指定周日节预排", .title = "教师指定时间预排", .r = true, .strength = 5555,
     .hitClass = "THITTeacherWDHour", .modes = one(u' ', "预排"), .fns = TRuleFNS::Refused,
     .hint = "教师指定时间预排违反"},
    {.name = "教师指定日节不排", .title = "教师指定时间不排课", .y = true, .r = true, .strength = 10,
     .hitClass = "THITTeacherWDHour", .modes = one(u' ', "不排"), .fns = TRuleFNS::CheckMarks,
     .hint = "教师指定时间不排违反"},
    {.name = "教师指定时间课数分布", .title = "教师指定时间课时分布要求", .y = true, .r = true,
     .hitClass = "THITTeacherTist", .nl = kThreeTends, .unnamedMode = u'='},
    {.name = "教师同嫌课量上限", .title = "教师同嫌节次课时安排上限", .y = true, .r = true,
     .hitClass = "THITTeacher", .nl = kAtMost单双},
    {.name = "教师单时课数禁超一", .title = "教师同一时间不得多处上课", .r = true, .strength = 10,
     .hitClass = "THITTeacherWDHour", .modes = one(u' ', "不同时多处上课"),
     .hint = "教师同一时间不能多处上课"},
    {.name = "教师单趟课数上限", .title = "教师一次连续上课上限", .y = true, .r = true,
     .hitClass = "THITTeacherWDSegment", .nl = kAtMost},
    {.name = "教师区间不多趟", .title = "教师一天之内课时连续", .y = true, .r = true,
     .hitClass = "THITTeacherWDSegment", .modes = one(u' ', "连续")},
    {.name = "教师单口课数上限", .title = "教师半天上课节数上限", .y = true, .r = true,
     .hitClass = "THITTeacherWDKob", .nl = kAtMost},
    {.name = "教师单日课数上限", .title = "教师一天上课节数上限", .y = true, .r = true,
     .hitClass = "THITTeacherWDay", .nl = kAtMost},
    {.name = "教师正课进度对齐", .title = "教师各班教学进度一致", .r = true, .hitClass = "THITTeacherTPG",
     .nl = kAtMostAuto单双},
    {.name = "教师同组正课一天不多头", .title = "教师教案平齐", .r = true, .hitClass = "THITTeacherTPG"},
    {.name = "教师有课口数多少", .title = "教师一周有课半天数要求", .y = true, .r = true,
     .hitClass = "THITTeacher", .nl = kThreeTends, .unnamedMode = u'='},
    {.name = "教师有课日数多少", .title = "教师一周上课天数要求", .y = true, .r = true,
     .hitClass = "THITTeacher", .nl = kThreeTends, .unnamedMode = u'='},
    {.name = "教师有课日课数尽量均衡", .title = "教师各天课数均衡", .y = true, .r = true,
     .hitClass = "THITTeacher", .modes = one(u' ', "均衡")},
    {.name = "教师一天不多口", .title = "教师同一天内避免上下半天都有课", .y = true, .r = true,
     .hitClass = "THITTeacher", .modes = one(u' ', "不要都排"), .hint = ""},
    // Its parts are the day-break kinds; the two further names are never used.
    {.name = "教师饭从容", .y = true, .r = true, .hitClass = "THITTeacher", .modes = one(u' ', "不要都排"),
     .partCount = 2,
     .parts = {{{"午间", "教师上午末节下午首节不要都排", 1, true},
                {"晚间", "教师下午末节晚上首节不要都排", 0.5f, true},
                {"大间", nullptr, 1, true},
                {"无间", nullptr, 1, true}}}},
    {.name = "教师一天不多强备课组", .title = "主科教师同一天内避免跨科跨级", .y = true, .r = true,
     .hitClass = "THITTeacher", .modes = one(u' ', "不排同一天")},
    {.name = "教师一天半天不多校", .title = "教师同一天或半天内避免跨校区", .y = true, .r = true,
     .hitClass = "THITTeacher", .modes = kHalfDayDay, .unnamedMode = u'口'},
    {.name = "教师一天之内课时跨度上限", .title = "教师一天之内课时跨度上限", .y = true, .r = true,
     .hitClass = "THITTeacher", .nl = kAtMost},
    {.name = "教师周末周首不都有课", .title = "教师周末周首不都有课", .y = true, .r = true,
     .hitClass = "THITTeacher", .modes = one(u' ', "不要都排")},
    // A setting naming no mode means the plain form, Ⅰ.
    {.name = "教师主科所教各班连上", .title = "各班连上", .r = true, .hitClass = "THITTeacher", .shown = false,
     .modes = {{{u'Ⅰ', "连上"}, {u'Ⅱ', "连上+"}}}, .unnamedMode = u'Ⅰ'},
    {.name = "资源指定日节不排", .title = "场地指定时间不排课", .y = true, .r = true, .strength = 10,
     .hitClass = "THITResWDHour", .modes = one(u' ', "不排"), .fns = TRuleFNS::CheckMarks,
     .hint = "场地指定时间不排违反"},
    {.name = "资源单时用量不超限", .title = "场地同一时间占用上限", .y = true, .r = true,
     .hitClass = "THITResWDHour", .nl = kAtMost, .hint = "场地占用超出上限"},
    {.name = "教师指定日节互斥", .title = "互斥教师避免同时上课", .y = true, .r = true,
     .hitClass = "THITTmx互斥WDHour", .modes = one(u' ', "互斥"), .fns = TRuleFNS::CheckMarks},
};

// The table holds UTF-8 literals, and each query converts its string again on every call.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// The rule number is 1-based: number 1 gives kRules[0], and 0 or anything above RuleCount raises.
const TRuleDecl &ruleDecl(int number)
{
    if (number < 1 || number > RuleCount)
        raise("ruleDecl");
    return kRules[number - 1];
}

// For example, the row 科目单时班数上限 gives TRU科目单时班数上限, the same name as the class InitRules creates.
// The raise keys below are built from this name.
QString TDeclaredRule::ClassName() const { return QStringLiteral("TRU") + text(m_decl.name); }

// Only a null hitClass raises, as for 班级科目一天半天不相容. The empty string that 课素时区分布 holds comes back
// as an empty QString.
QString TDeclaredRule::GetHITClass() const
{
    if (!m_decl.hitClass)
        raise(ClassName() + QStringLiteral(".GetHITClass"));
    return text(m_decl.hitClass);
}

int TDeclaredRule::PartCount() const { return m_decl.partCount; }

// The index is checked against the size of the parts array, not against partCount. So for 教师饭从容,
// part 2 still returns "大间". A null name or an index past the array gives a string holding one
// null character when nulOutsideParts is set (班级课性周期影响均衡), and an empty string otherwise.
QString TDeclaredRule::IndexToPart(int part) const
{
    if (!Parted())
        return TRule::IndexToPart(part);
    if (part >= 0 && part < int(m_decl.parts.size()) && m_decl.parts[size_t(part)].name)
        return text(m_decl.parts[size_t(part)].name);
    return m_decl.nulOutsideParts ? QString(QChar()) : QString();
}

// A parted rule gives no strength of its own here, because its strengths are held per part.
float TDeclaredRule::Strengthin() const { return Parted() ? TRule::Strengthin() : m_decl.strength; }

// The bound here is partCount, so 教师饭从容 part 2 raises even though its row holds a strength. As an
// example, 课素时区分布 part 1 gives 1000.
float TDeclaredRule::StrengthinParted(int part) const
{
    if (!Parted())
        return TRule::StrengthinParted(part);
    if (part < 0 || part >= m_decl.partCount)
        raise(ClassName() + QStringLiteral(".StrengthinParted"));
    return m_decl.parts[size_t(part)].strength;
}

// The base call's result is dropped. It runs first so that the parts lookup below is only reached
// with an index the rule accepts. A parted rule answers from the part's shown flag, and an
// unparted one from the row's.
bool TDeclaredRule::UserVisible(int part) const
{
    TRule::UserVisible(part); // refuses an index that does not fit the rule
    return Parted() ? m_decl.parts[size_t(part)].shown : m_decl.shown;
}

// Rows that set no nl keep every flag false and so declare no numeric setting.
bool TDeclaredRule::DeclareNL() const { return m_decl.nl.ge || m_decl.nl.eq || m_decl.nl.le; }

// The order is ≥, =, ≤. For example, kThreeTends gives {true, true, true} and kAtMost gives
// {false, false, true}.
void TDeclaredRule::DeclareNLTends(std::array<bool, 3> &tends) const
{
    tends = {m_decl.nl.ge, m_decl.nl.eq, m_decl.nl.le};
}

bool TDeclaredRule::DeclareNLAuto() const { return m_decl.nl.automatic; }
bool TDeclaredRule::DeclareNL单双周乘除2() const { return m_decl.nl.单双周乘除2; }

// A Refused row, such as the two 预排 rows, raises instead of giving a notation, so callers must not
// ask them.
TEQNotation TDeclaredRule::DeclareFNSEQN() const
{
    switch (m_decl.fns) {
    case TRuleFNS::GYR:
        return TEQNotation::enGYR;
    case TRuleFNS::CheckMarks:
        return TEQNotation::en勾圈叉;
    case TRuleFNS::Refused:
        break;
    }
    raise(ClassName() + QStringLiteral(".DeclareFNSEQN"));
}

// Refused rows raise here too. Of the other two kinds, only GYR answers true.
bool TDeclaredRule::DeclareFNSGEmpty() const
{
    if (m_decl.fns == TRuleFNS::Refused)
        raise(ClassName() + QStringLiteral(".DeclareFNSGEmpty"));
    return m_decl.fns == TRuleFNS::GYR;
}

// The base modes are registered first, then the row's modes in table order. Entries with a zero
// character are skipped.
void TDeclaredRule::RegistModes()
{
    TRule::RegistModes();
    for (const TRuleModeDecl &m : m_decl.modes)
        if (m.c)
            RegistMode(QChar(m.c), text(m.name));
}

bool TDeclaredRule::DeclareYEnabled() const { return m_decl.y; }
bool TDeclaredRule::DeclareREnabled() const { return m_decl.r; }

// A zero unnamedMode leaves the choice to TRule. Otherwise the row decides, for example Ⅰ for
// 教师主科所教各班连上.
QChar TDeclaredRule::Get未明指模式() const
{
    return m_decl.unnamedMode ? QChar(m_decl.unnamedMode) : TRule::Get未明指模式();
}

// A parted rule has no single title, so it defers to TRule, which composes one.
QString TDeclaredRule::TitleNoParted() const
{
    return Parted() ? TRule::TitleNoParted() : text(m_decl.title);
}

// The index is bounded by partCount. For example, 课素时区分布 part 2 gives 班级指定时间课时分布要求.
QString TDeclaredRule::TitleParted(int part) const
{
    if (!Parted())
        return TRule::TitleParted(part);
    if (part < 0 || part >= m_decl.partCount)
        raise(ClassName() + QStringLiteral(".TitleParted"));
    return text(m_decl.parts[size_t(part)].title);
}

// Only a null hint falls back to TRule. An empty hint, as 教师一天不多口 holds, overrides TRule with an
// empty text.
QString TDeclaredRule::违规提示(int part) const
{
    return m_decl.hint ? text(m_decl.hint) : TRule::违规提示(part);
}

// Calling this again once the manager holds RuleCount rules does nothing. A manager that is partly
// filled raises instead of being topped up, because appending would give the rules the wrong
// numbers.
void InitRules()
{
    TRuleManager &m = ruleManager();
    if (m.Count() == RuleCount)
        return;
    if (m.Count() != 0)
        raise("InitRules");
    // Each call's position decides the rule's number, so this order must follow the rows of kRules
    // one by one.
    m.AddRule(TRule::Create<TRU科目单时班数上限>());
    m.AddRule(TRule::Create<TRU科目指定日节不排>());
    m.AddRule(TRule::Create<TRU班级指定时间不排节连>());
    m.AddRule(TRule::Create<TRU课素时区分布>());
    m.AddRule(TRule::Create<TRU班级指定时间节连分布>());
    m.AddRule(TRule::Create<TRU课素不得非法连堂>());
    m.AddRule(TRule::Create<TRU课素周期影响均衡>());
    m.AddRule(TRule::Create<TRU课素一天半天不多堂>());
    m.AddRule(TRule::Create<TRU班级指定周日节预排>());
    m.AddRule(TRule::Create<TRU班级指定日节不排>());
    m.AddRule(TRule::Create<TRU班级非法空课尽量少>());
    m.AddRule(TRule::Create<TRU班级课性周期影响均衡>());
    m.AddRule(TRule::Create<TRU班级课负周期影响均衡>());
    m.AddRule(TRule::Create<TRU班级前后节互斥科目对>());
    m.AddRule(TRule::Create<TRU班级科目前后节次不相邻>());
    m.AddRule(TRule::Create<TRU班级科目一天半天不相容>());
    m.AddRule(TRule::Create<TRU教师指定周日节预排>());
    m.AddRule(TRule::Create<TRU教师指定日节不排>());
    m.AddRule(TRule::Create<TRU教师指定时间课数分布>());
    m.AddRule(TRule::Create<TRU教师同嫌课量上限>());
    m.AddRule(TRule::Create<TRU教师单时课数禁超一>());
    m.AddRule(TRule::Create<TRU教师单趟课数上限>());
    m.AddRule(TRule::Create<TRU教师区间不多趟>());
    m.AddRule(TRule::Create<TRU教师单口课数上限>());
    m.AddRule(TRule::Create<TRU教师单日课数上限>());
    m.AddRule(TRule::Create<TRU教师正课进度对齐>());
    m.AddRule(TRule::Create<TRU教师同组正课一天不多头>());
    m.AddRule(TRule::Create<TRU教师有课口数多少>());
    m.AddRule(TRule::Create<TRU教师有课日数多少>());
    m.AddRule(TRule::Create<TRU教师有课日课数尽量均衡>());
    m.AddRule(TRule::Create<TRU教师一天不多口>());
    m.AddRule(TRule::Create<TRU教师饭从容>());
    m.AddRule(TRule::Create<TRU教师一天不多强备课组>());
    m.AddRule(TRule::Create<TRU教师一天半天不多校>());
    m.AddRule(TRule::Create<TRU教师一天之内课时跨度上限>());
    m.AddRule(TRule::Create<TRU教师周末周首不都有课>());
    m.AddRule(TRule::Create<TRU教师主科所教各班连上>());
    m.AddRule(TRule::Create<TRU资源指定日节不排>());
    m.AddRule(TRule::Create<TRU资源单时用量不超限>());
    m.AddRule(TRule::Create<TRU教师指定日节互斥>());
}

} // namespace pk
