/*
 * Builds the teacher editor's rule columns and the menus they open: each row of kColumns ties a
 * gate to its field, title, rule and menu name, and TeacherRuleMenus returns menus under those
 * same names. Every menu entry reaches the teacher's gate through the gateOf callback and changes
 * it in place with SetG, SetZidong, SetYR or SetYRNWant. Each entry first compares the gate with
 * what it would set and skips the call when they already match, so choosing the current setting
 * changes nothing.
 */
#include "editors/teacher_rules.h"

#include "model/rules/rules.h"

namespace pk {

namespace {

using Gate = TTeacherGate;

const QChar kBlank(u' ');
const QString kHardWarning = QStringLiteral("可能影响整体排课效果，请谨慎使用！！");

QString Soft(const QString &text) { return text + QStringLiteral("(尽量)"); }
QString Hard(const QString &text) { return u'!' + text + QStringLiteral("(必须,哪怕影响整体排课效果)"); }

// Entries that change a gate only when it differs from what they set.

TListMenuEntry NoMatter(const TTeacherGateOf &gateOf, Gate which)
{
    TListMenuEntry e;
    e.caption = QStringLiteral("无所谓");
    // An automatic gate is reset even when its level is already G; only a gate that is not
    // automatic and already at G is left alone.
    e.act = [gateOf, which](TListEditor &, TObject *t) {
        TRuleGate &g = gateOf(t, which);
        if (!g.zidong && g.Level == EType::G)
            return;
        g.SetG();
    };
    return e;
}

TListMenuEntry Automatic(const TTeacherGateOf &gateOf, Gate which)
{
    TListMenuEntry e;
    e.caption = QStringLiteral("自动");
    // Only the automatic flag is checked, so a gate that is already automatic is not touched at
    // all.
    e.act = [gateOf, which](TListEditor &, TObject *t) {
        TRuleGate &g = gateOf(t, which);
        if (!g.zidong)
            g.SetZidong();
    };
    return e;
}

TListMenuEntry LevelMode(const QString &caption, const TTeacherGateOf &gateOf, Gate which, EType level, QChar mode,
                         const QString &hint = {})
{
    TListMenuEntry e;
    e.caption = caption;
    // Image 2 marks the hard level R and 1 every other level; LevelModeNumber and the CountMenu
    // holders use the same rule.
    e.image = level == EType::R ? 2 : 1;
    e.hint = hint;
    e.act = [gateOf, which, level, mode](TListEditor &, TObject *t) {
        TRuleGate &g = gateOf(t, which);
        // An automatic gate is always rewritten, even when its level and mode already match.
        if (!g.zidong && g.Level == level && g.Mode == mode)
            return;
        g.SetYR(level, mode);
    };
    return e;
}

TListMenuEntry LevelModeNumber(const QString &caption, const TTeacherGateOf &gateOf, Gate which, EType level,
                               QChar mode, int n)
{
    TListMenuEntry e;
    e.caption = caption;
    e.image = level == EType::R ? 2 : 1;
    e.act = [gateOf, which, level, mode, n](TListEditor &, TObject *t) {
        TRuleGate &g = gateOf(t, which);
        // NAuto must also be false, so a gate whose number is automatic is set to the explicit n
        // even when NWant already equals n.
        if (!g.zidong && g.Level == level && g.Mode == mode && g.NWant == float(n) && !g.NAuto)
            return;
        g.SetYRNWant(level, mode, float(n));
    };
    return e;
}

// "无所谓", "-", the soft limits from..to, "-", the hard ones.
QList<TListMenuEntry> Limits(const TTeacherGateOf &gateOf, Gate which, int from, int to, const QString &softFormat,
                             const QString &hardFormat)
{
    // Soft entries use level Y and hard ones R, both with the blank mode; from 1 to 3 this gives
    // 无所谓, a separator, three soft entries, a separator and three hard ones, nine in all.
    QList<TListMenuEntry> entries{NoMatter(gateOf, which), TListMenuEntry::Separator()};
    for (int n = from; n <= to; ++n)
        entries.append(LevelModeNumber(softFormat.arg(n), gateOf, which, EType::Y, kBlank, n));
    entries.append(TListMenuEntry::Separator());
    for (int n = from; n <= to; ++n)
        entries.append(LevelModeNumber(hardFormat.arg(n), gateOf, which, EType::R, kBlank, n));
    return entries;
}

QList<TListMenuEntry> NumberLimits(const TTeacherGateOf &gateOf, Gate which, int to)
{
    // The soft and hard captions share the text and differ only in Soft's suffix and Hard's
    // leading "!" and longer suffix; %1 takes the count.
    return Limits(gateOf, which, 1, to, Soft(QStringLiteral("不超过%1节")), Hard(QStringLiteral("不超过%1节")));
}

// "无所谓", "-", then the four sub-menus of at-least and at-most counts of
// days or half-days, up to top.
QList<TListMenuEntry> CountMenu(const TTeacherGateOf &gateOf, Gate which, int top, const QString &unit)
{
    const QChar atLeast = TRNLTendHelper::ToChar(TRNLTend::至少);
    const QChar atMost = TRNLTendHelper::ToChar(TRNLTend::至多);
    // Each holder is a sub-menu whose children set its level and mode with a count d from from to
    // to; hard children get "!" and "(必须)" rather than Hard's longer suffix.
    const auto holder = [&](const QString &caption, EType level, const QString &word, QChar mode, int from, int to) {
        TListMenuEntry h;
        h.caption = caption;
        h.image = level == EType::R ? 2 : 1;
        h.subMenu = true;
        for (int d = from; d <= to; ++d) {
            const QString text = word + QString::number(d) + unit;
            const QString entry = level == EType::R ? u'!' + text + QStringLiteral("(必须)") : Soft(text);
            h.children.append(LevelModeNumber(entry, gateOf, which, level, mode, d));
        }
        return h;
    };
    const QString atLeastWord = QStringLiteral("不少于");
    const QString atMostWord = QStringLiteral("不超过");
    // At-least counts run from 2 to top and at-most counts from 1 to top - 1; with top 5 that is
    // 不少于2..5 and 不超过1..4, four entries each, and with top below 2 all four sub-menus are empty.
    return {NoMatter(gateOf, which),
            TListMenuEntry::Separator(),
            holder(Soft(atLeastWord), EType::Y, atLeastWord, atLeast, 2, top),
            holder(Soft(atMostWord), EType::Y, atMostWord, atMost, 1, top - 1),
            holder(Hard(atLeastWord), EType::R, atLeastWord, atLeast, 2, top),
            holder(Hard(atMostWord), EType::R, atMostWord, atMost, 1, top - 1)};
}

// "无所谓", "-", one soft and one hard entry of the rule's one mode.
QList<TListMenuEntry> SoftHard(const TTeacherGateOf &gateOf, Gate which, const QString &text,
                               const QString &hardHint = {})
{
    // Only the hard entry carries the hint.
    return {NoMatter(gateOf, which), TListMenuEntry::Separator(),
            LevelMode(Soft(text), gateOf, which, EType::Y, kBlank),
            LevelMode(Hard(text), gateOf, which, EType::R, kBlank, hardHint)};
}

// One row of the column table; field, title and menu are UTF-8 literals turned into QString in
// TeacherRuleColumns, and rule returns the rule the cell text is written by.
struct RuleColumn {
    Gate gate;
    const char *field;
    const char *title;
    const TRule &(*rule)();
    const char *menu;
    bool smallFont;
};

// Wraps rule<R>() in a plain function so a table row can hold it as a function pointer.
template <class R>
const TRule &Rule()
{
    return rule<R>();
}

// Rows follow TTeacherGate's order. The upper and lower half-day rows share one rule, as do the
// two run rows and the two meal rows.
const RuleColumn kColumns[] = {
    {Gate::有课日数多少, "RG有课日数多少", "有课天数多少", Rule<TRU教师有课日数多少>, "pm有课日数多少", false},
    {Gate::有课日课数尽量均衡, "RG有课日课数尽量均衡", "有课各天节数均衡", Rule<TRU教师有课日课数尽量均衡>,
     "pm有课日课数尽量均衡", false},
    {Gate::单日课数上限, "RG单日课数上限", "每天节数上限", Rule<TRU教师单日课数上限>, "pm单日课数上限", false},
    {Gate::单口课数上限_上, "RG单口课数上限_上", "半天节数上限|上半天", Rule<TRU教师单口课数上限>,
     "pm单口课数上限_上", false},
    {Gate::单口课数上限_下, "RG单口课数上限_下", "半天节数上限|下半天", Rule<TRU教师单口课数上限>,
     "pm单口课数上限_下", false},
    {Gate::单趟课数上限_上, "RG单趟课数上限_上", "一次连续节数上限|上半天", Rule<TRU教师单趟课数上限>,
     "pm单趟课数上限_上", false},
    {Gate::单趟课数上限_下, "RG单趟课数上限_下", "一次连续节数上限|下半天", Rule<TRU教师单趟课数上限>,
     "pm单趟课数上限_下", false},
    {Gate::主科所教各班连上, "RG主科所教各班连上", "主科各班强制连上", Rule<TRU教师主科所教各班连上>,
     "pm主科所教各班连上", false},
    {Gate::一天不多强备课组, "RG一天不多强备课组", "跨学科年级不排同一天", Rule<TRU教师一天不多强备课组>,
     "pm一天不多强备课组", true},
    {Gate::一天半天不多校, "RG一天半天不多校", "跨校区不排同半天同一天", Rule<TRU教师一天半天不多校>,
     "pm一天半天不多校", true},
    {Gate::同嫌课量上限, "RG同嫌课量上限", "一周同嫌节数上限", Rule<TRU教师同嫌课量上限>, "pm同嫌课量上限", false},
    {Gate::一天不多口, "RG一天不多口", "上下半天不要都排", Rule<TRU教师一天不多口>, "pm一天不多口", true},
    {Gate::午饭从容, "RG午饭从容", "上末下首不要都排", Rule<TRU教师饭从容>, "pm午饭从容", true},
    {Gate::晚饭从容, "RG晚饭从容", "下末晚首不要都排", Rule<TRU教师饭从容>, "pm晚饭从容", true},
    {Gate::区间不多趟, "RG区间不多趟", "一天之内课时连续", Rule<TRU教师区间不多趟>, "pm区间不多趟", false},
    {Gate::一天之内课时跨度上限, "RG一天之内课时跨度上限", "一天之内课时跨度上限",
     Rule<TRU教师一天之内课时跨度上限>, "pm一天之内课时跨度上限", false},
    {Gate::周末周首不都有课, "RG周末周首不都有课", "周末周首不要都排", Rule<TRU教师周末周首不都有课>,
     "pm周末周首不都有课", false},
    {Gate::有课口数多少, "RG有课口数多少", "几个半天上课", Rule<TRU教师有课口数多少>, "pm有课口数多少", false},
};
// Checks only that there is one row per gate; the order of rows is not checked.
static_assert(std::size(kColumns) == TeacherGateCount);

} // namespace

QList<TListColumn> TeacherRuleColumns(const TTeacherGateOf &gateOf)
{
    QList<TListColumn> columns;
    for (const RuleColumn &rc : kColumns) {
        TListColumn c;
        c.field = QString::fromUtf8(rc.field);
        c.title = QString::fromUtf8(rc.title);
        // The rule is fetched here, once per column, so it must be registered before the columns
        // are built.
        const TRule &r = rc.rule();
        const Gate which = rc.gate;
        // A cell's text is the teacher's gate for this column written through this column's rule.
        c.text = [gateOf, which, &r](TObject *t) { return gateOf(t, which).ToUOS(r); };
        c.menu = QString::fromUtf8(rc.menu);
        // A batch column lets its title open the menu for every shown row at once.
        c.batch = true;
        c.colouring = TCellColouring::RuleSettingAutoBlack;
        c.smallFont = rc.smallFont;
        c.hint = QStringLiteral("点击列头批量设置");
        columns.append(c);
    }
    return columns;
}

QList<TListMenu> TeacherRuleMenus(int dayCount, const TTeacherGateOf &gateOf)
{
    // Wraps a name and its entries into a menu that has no runtime entries.
    const auto menu = [](const char *name, QList<TListMenuEntry> entries) {
        return TListMenu{QString::fromUtf8(name), std::move(entries), {}};
    };
    // Only the daily limit menu starts with 自动, followed by the limits 1 to 10.
    QList<TListMenuEntry> automaticDaily{Automatic(gateOf, Gate::单日课数上限), TListMenuEntry::Separator()};
    automaticDaily.append(NumberLimits(gateOf, Gate::单日课数上限, 10));
    const QChar halfDay(u'口');
    const QChar day(u'日');
    // The half-day count menu's top is twice dayCount, so five days give 不少于2..10 个半天; the
    // cross-campus menu's two modes are 口 and 日, and the span menu's soft captions use their own
    // format rather than Soft.
    return {
        menu("pm有课日数多少", CountMenu(gateOf, Gate::有课日数多少, dayCount, QStringLiteral("天"))),
        menu("pm有课口数多少", CountMenu(gateOf, Gate::有课口数多少, 2 * dayCount, QStringLiteral("个半天"))),
        menu("pm有课日课数尽量均衡",
             {NoMatter(gateOf, Gate::有课日课数尽量均衡), TListMenuEntry::Separator(),
              LevelMode(QStringLiteral("均衡"), gateOf, Gate::有课日课数尽量均衡, EType::Y, kBlank)}),
        menu("pm单日课数上限", automaticDaily),
        menu("pm单口课数上限_上", NumberLimits(gateOf, Gate::单口课数上限_上, 6)),
        menu("pm单口课数上限_下", NumberLimits(gateOf, Gate::单口课数上限_下, 6)),
        menu("pm单趟课数上限_上", NumberLimits(gateOf, Gate::单趟课数上限_上, 6)),
        menu("pm单趟课数上限_下", NumberLimits(gateOf, Gate::单趟课数上限_下, 6)),
        menu("pm主科所教各班连上",
             {NoMatter(gateOf, Gate::主科所教各班连上), TListMenuEntry::Separator(),
              LevelMode(QStringLiteral("!连上"), gateOf, Gate::主科所教各班连上, EType::R, QChar(u'Ⅰ')),
              LevelMode(QStringLiteral("!连上+多个连课也连上"), gateOf, Gate::主科所教各班连上, EType::R,
                        QChar(u'Ⅱ')),
              TListMenuEntry{QStringLiteral("(提醒:一般可不设置，系统已包含【教学进度一致】及【教案对齐】)"),
                             {}, false, 0, {}, {}}}),
        menu("pm一天不多强备课组",
             SoftHard(gateOf, Gate::一天不多强备课组, QStringLiteral("不排同一天"), kHardWarning)),
        menu("pm一天半天不多校",
             {NoMatter(gateOf, Gate::一天半天不多校), TListMenuEntry::Separator(),
              LevelMode(Soft(QStringLiteral("不排同半天")), gateOf, Gate::一天半天不多校, EType::Y, halfDay),
              LevelMode(Soft(QStringLiteral("不排同一天")), gateOf, Gate::一天半天不多校, EType::Y, day),
              TListMenuEntry::Separator(),
              LevelMode(Hard(QStringLiteral("不排同半天")), gateOf, Gate::一天半天不多校, EType::R, halfDay,
                        kHardWarning),
              LevelMode(Hard(QStringLiteral("不排同一天")), gateOf, Gate::一天半天不多校, EType::R, day,
                        kHardWarning)}),
        menu("pm同嫌课量上限", NumberLimits(gateOf, Gate::同嫌课量上限, 10)),
        menu("pm一天不多口", SoftHard(gateOf, Gate::一天不多口, QStringLiteral("不要都排"))),
        menu("pm午饭从容", SoftHard(gateOf, Gate::午饭从容, QStringLiteral("不要都排"))),
        menu("pm晚饭从容", SoftHard(gateOf, Gate::晚饭从容, QStringLiteral("不要都排"))),
        menu("pm区间不多趟", SoftHard(gateOf, Gate::区间不多趟, QStringLiteral("连续"))),
        menu("pm一天之内课时跨度上限",
             Limits(gateOf, Gate::一天之内课时跨度上限, 3, 10, QStringLiteral("不超过%1（尽量）"),
                    Hard(QStringLiteral("不超过%1")))),
        menu("pm周末周首不都有课", SoftHard(gateOf, Gate::周末周首不都有课, QStringLiteral("不要都排"))),
    };
}

} // namespace pk
