// The stored form of the timetable: the task object's "Patts" array, one
// object per pattern with its kind, its definition and its lessons' places.

#include "core/calendar.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/inst.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

namespace pk {

namespace {

// Field names of each stored pattern object.
const QString kQ = QStringLiteral("Q");
const QString kDef = QStringLiteral("def");
const QString kParkets = QStringLiteral("Parkets");

// Accepts one to six ASCII digits below limit, with leading zeros allowed: "007" with limit 10
// gives 7, and "12" with limit 10 fails. The length cap keeps toInt within int.
bool decimalIndex(const QString &text, int limit, int &value)
{
    if (text.isEmpty() || text.size() > 6)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    value = text.toInt();
    return value < limit;
}

// Accepts one ASCII digit below limit: '3' with limit 4 gives 3, and '4' fails.
bool digitBelow(QChar c, int limit, int &value)
{
    if (c < u'0' || c > u'9')
        return false;
    value = c.unicode() - u'0';
    return value < limit;
}

// What a definition text asks for.
struct TDefSpec {
    // kind picks the constructor: General uses eleans, Well uses elem and lll, and Sided also uses
    // w.
    enum Kind { General, Well, Sided } kind = General;
    QList<TElean *> eleans;
    TElem *elem = nullptr;
    int lll = 0;
    int w = 0;
};

// Reads a definition, or answers why it cannot be read.
QString parseDef(const QString &def, const TInst &inst, const TCalen &calen, TDefSpec &spec)
{
    const int elems = int(inst.FElems.size());
    // rows is the longest run of periods and bounds every offset; weeks is the cycle length.
    const int rows = calen.SEGANOHMax();
    const int weeks = calen.NUM_W();
    // A combination is written "(e-h,e-hw,...)". In a two-week cycle, "(3-10,5-0)" gives element
    // 3's week-hour of week 0 at offset 1, then element 5's week-hours at offset 0 in week 0 and
    // in week 1.
    if (def.startsWith(u'(') && def.endsWith(u')') && def.size() >= 2) {
        spec.kind = TDefSpec::General;
        const QStringList items = SplitByChar(def.mid(1, def.size() - 2), u',');
        if (items.isEmpty())
            return QStringLiteral("组合中没有课");
        for (const QString &item : items) {
            const qsizetype dash = item.indexOf(u'-');
            int e = 0, h = 0, w = 0;
            if (dash < 0 || !decimalIndex(item.left(dash), elems, e))
                return QStringLiteral("教学计划序号不在范围内");
            const QString right = item.mid(dash + 1);
            // The offset is one digit; a week digit follows only in a two-week
            // cycle, so anything longer is an offset of 10 or more.
            if (right.isEmpty() || right.size() > weeks || !digitBelow(right.at(0), rows, h))
                return QStringLiteral("节次位置应为一位数字且不超过最长连续节数");
            TElem *elem = inst.FElems[e];
            if (right.size() == 2) {
                if (!digitBelow(right.at(1), weeks, w))
                    return QStringLiteral("周次应为 0 或 1");
                spec.eleans.append(elem->Elean(w, h));
            } else {
                for (int ww = 0; ww < weeks; ++ww)
                    spec.eleans.append(elem->Elean(ww, h));
            }
        }
        // An empty reason means success; duplicate or conflicting week-hours are left for Create
        // to catch.
        return QString();
    }
    // Otherwise "e-L" asks for L consecutive offsets in every week ("7-2" is Well with lll 2), and
    // "e-Lw" asks for them in week w only ("7-21" is Sided in week 1), which only a two-week cycle
    // allows. L must be 1 to 3 and at most rows.
    const qsizetype dash = def.indexOf(u'-');
    int e = 0;
    if (dash < 0 || !decimalIndex(def.left(dash), elems, e))
        return QStringLiteral("教学计划序号不在范围内");
    spec.elem = inst.FElems[e];
    const QString right = def.mid(dash + 1);
    if (right.isEmpty() || right.size() > 2 || !digitBelow(right.at(0), 4, spec.lll) || spec.lll < 1 ||
        spec.lll > rows)
        return QStringLiteral("连堂节数应为 1 至 3");
    if (right.size() == 1) {
        spec.kind = TDefSpec::Well;
        return QString();
    }
    spec.kind = TDefSpec::Sided;
    if (weeks != 2 || !digitBelow(right.at(1), 2, spec.w))
        return QStringLiteral("周次应为 0 或 1，且只用于单双周");
    return QString();
}

// One lesson as read; d and h hold its start only when it is placed.
struct TStoredLesson {
    bool fixed = false;
    bool placed = false;
    QString code;
    int d = 0;
    int h = 0;
};

QString parseParkets(const QString &text, const TCalen &calen, QList<TStoredLesson> &lessons)
{
    // Each item is '&' (fixed) or '~' (not fixed), followed by a position code, or by nothing for
    // a waiting lesson. For example, "&<code>,~" is a fixed placed lesson and an unfixed waiting
    // one.
    for (const QString &item : SplitByChar(text, u',')) {
        TStoredLesson l;
        if (item.isEmpty() || (item.at(0) != u'&' && item.at(0) != u'~'))
            return QStringLiteral("每份课应以 & 或 ~ 开头");
        l.fixed = item.at(0) == u'&';
        l.code = item.mid(1);
        if (!l.code.isEmpty()) {
            if (!TDHour::TryJoCodeToDH(l.code, calen.NUM_D(), calen.NUM_H(), l.d, l.h))
                return QStringLiteral("安排位置应为天序号加两位节序号，且在课表之内");
            l.placed = true;
        }
        lessons.append(l);
        // A class has at most one lesson per period of the week.
        if (lessons.size() > calen.NUM_D() * calen.NUM_H())
            return QStringLiteral("课的份数超过一周的节数");
    }
    return QString();
}

QString titlesOf(const TPatt *patt)
{
    // The pattern's element titles, joined with commas, name an entry in load notes.
    QStringList titles;
    for (const auto &e : patt->FElems_)
        titles.append(e->Elem->Title());
    return titles.join(u',');
}

} // namespace

QString TPatt::CalcJoDef(const QHash<const TElem *, int> &elemIndex) const
{
    // This is the inverse of parseDef: a whole-weeks pattern writes "e-NOH", a one-week-sided
    // pattern appends SidedW, and a combination lists each element's items in parentheses.
    switch (FPTK) {
    case TPTK::swpt:
        return QString::number(elemIndex.value(FElemNEO)) + u'-' + QString::number(FNOH);
    case TPTK::sspt:
        return QString::number(elemIndex.value(FElemNEO)) + u'-' + QString::number(FNOH) + QString::number(SidedW());
    case TPTK::xpt:
        break;
    }
    QStringList items;
    for (const auto &e : FElems_)
        items.append(e->CalcJosnDefArray_XPT(elemIndex.value(e->Elem)));
    return u'(' + items.join(u',') + u')';
}

QString TPatt::CalcJoParkets() const
{
    QStringList items;
    // Writes one item per lesson in FParkets order, in the form parseParkets reads back; an
    // unplaced lesson writes only its mark.
    for (const TParket *p : FParkets)
        items.append(QString(p->Fixed() ? u'&' : u'~') + (p->Settled() ? p->Postime()->GetJoCode() : QString()));
    return items.join(u',');
}

QJsonObject TPatt::SaveToJosn(const QHash<const TElem *, int> &elemIndex) const
{
    return QJsonObject{{kQ, QString(QTypeHelper::ToCHCHAR(FQ))},
                       {kDef, CalcJoDef(elemIndex)},
                       {kParkets, CalcJoParkets()}};
}

QJsonArray TPatt::SaveItemsToJosn()
{
    const TInst &inst = taskFor("TPatt.SaveItemsToJosn");
    QHash<const TElem *, int> elemIndex;
    for (qsizetype i = 0; i < inst.FElems.size(); ++i)
        elemIndex.insert(inst.FElems[i], int(i));
    QJsonArray a;
    // Element indices are positions in the task's element list, matching what parseDef reads.
    // Simple patterns without lessons are not written, but combinations always are, even with
    // none.
    for (const TPatt *p : inst.FPatts)
        if (!p->FParkets.isEmpty() || p->FPTK == TPTK::xpt)
            a.append(p->SaveToJosn(elemIndex));
    return a;
}

TPatt *TPatt::Create2(QType q, const QString &def)
{
    const TInst &inst = taskFor("TPatt.Create2");
    const TCalen &calen = gridCalen("TPatt.Create2");
    TDefSpec spec;
    // The reason text is discarded here; LoadItemsFromJosn runs parseDef itself first so it can
    // report the reason.
    if (!parseDef(def, inst, calen, spec).isEmpty())
        raise("TPatt.Create2");
    switch (spec.kind) {
    case TDefSpec::Well:
        return CreateSimpleWell(q, spec.lll, spec.elem);
    case TDefSpec::Sided:
        return CreateSimpleSided(q, spec.w, spec.lll, spec.elem);
    case TDefSpec::General:
        break;
    }
    return Create(q, spec.eleans);
}

void TPatt::LoadItemsFromJosn(const QJsonObject &joInst, QStringList &notes)
{
    const TInst &inst = taskFor("TPatt.LoadItemsFromJosn");
    const TCalen &calen = gridCalen("TPatt.LoadItemsFromJosn");
    // Each entry's kind, definition and lessons are parsed before any pattern is made, so a
    // refusal names the field and its reason.
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Patts"))) {
        const QString qText = item.Text(kQ);
        QType q = QType::正;
        if (qText.size() != 1 || !QTypeHelper::TryCHCHARTo(qText.at(0), q))
            item.Refuse(kQ, QStringLiteral("课型应为 正、补、早 或 晚"));
        if (!calen.CheckQ(q))
            item.Refuse(kQ, QStringLiteral("课表中没有这一课型的节次"));
        const QString def = item.Text(kDef);
        TDefSpec spec;
        const QString why = parseDef(def, inst, calen, spec);
        if (!why.isEmpty())
            item.Refuse(kDef, why);
        QList<TStoredLesson> lessons;
        const QString parketsWhy = parseParkets(item.Text(kParkets), calen, lessons);
        if (!parketsWhy.isEmpty())
            item.Refuse(kParkets, parketsWhy);
        TPatt *patt = nullptr;
        // A Fault from creation, such as a class twice at one time or another set Create rejects,
        // is reported against the definition.
        try {
            patt = Create2(q, def);
        } catch (const Fault &) {
            item.Refuse(kDef, QStringLiteral("同一班级同一时间有两节课，或与已有的课重复定义"));
        }
        for (int i = 0; i < lessons.size(); ++i) {
            const TStoredLesson &l = lessons[i];
            // Lessons are added in stored order, so lesson numbers in notes are 1-based positions
            // in the stored list.
            TParket *p = patt->AddParketAnyOne();
            if (l.placed) {
                // d and h were range-checked when the code was read.
                TDHour *start = calen.ArrayDHours()(l.d, l.h);
                TPosite *posite = patt->FPigure ? patt->FPigure->PositeAt(start) : nullptr;
                QString reason;
                // A placed lesson is put back only if the pattern has a figure, the figure has a
                // place starting at that period, and nothing is lodged there. Otherwise the lesson
                // stays waiting and a note records the entry, the lesson, the place and the
                // reason.
                if (!patt->FPigure)
                    reason = QStringLiteral("这组课在各周没有排满，不能排课");
                else if (!posite)
                    reason = QStringLiteral("该处不能从这一节开始排这组课");
                else if (!posite->Lodgers().isEmpty())
                    reason = QStringLiteral("该处已排有其他课");
                if (reason.isEmpty())
                    p->PutOn(posite);
                else
                    notes.append(QStringLiteral("\"Patts\" 第%1项（%2）的第%3份课原排在%4（%5），%6，已作为待排课读入")
                                     .arg(item.Index() + 1)
                                     .arg(titlesOf(patt))
                                     .arg(i + 1)
                                     .arg(start->Title(), l.code, reason));
            }
            // Fixing comes after the placing attempt, so a fixed lesson that could not be put back
            // stays waiting but fixed.
            if (l.fixed)
                p->Fix();
        }
    }
}

} // namespace pk
