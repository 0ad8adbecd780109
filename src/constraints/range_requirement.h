#pragma once

// One time-range requirement (a class, teacher or run requirement) as its
// editor and its tile see it: the members, the counted courses, the lesson
// kind where it has one, the range and the gate, and the model operations
// that change them. Each kind of requirement gives its own.

#include "core/enums.h"
#include "core/rule_gate.h"
#include "core/timap.h"

#include <QList>
#include <QString>

#include <memory>

namespace pk {

struct TError2;
class TCourse;
class TObject;

class TRangeRequirementAccess {
public:
    virtual ~TRangeRequirementAccess() = default;

    // The requirement itself, as the list holds it.
    virtual void *Item() const = 0;

    virtual QList<TObject *> Members() const = 0;
    virtual QString MemberNames(QChar separator) const = 0;
    // Raise on a member already there (add) or not there (remove).
    virtual void MemberAdd(TObject *member) = 0;
    virtual void MemberRemove(TObject *member) = 0;

    virtual bool CourseLtd() const = 0;
    virtual const QList<TCourse *> &Courses() const = 0;
    virtual void CourseAdd(TCourse *course) = 0;
    virtual void CourseRemove(TCourse *course) = 0;
    virtual void CourseLtdOffToOn() = 0;
    virtual void CourseLtdOnToOff() = 0;

    // Class and run requirements count one lesson kind; teacher ones any.
    virtual bool HasKind() const { return false; }
    virtual QType Kind() const { return QType::正; }
    virtual bool CheckBeforeKindChange(QType, TError2 &) const { return false; }
    virtual void KindChange(QType) {}

    virtual const TRuleGate &RG() const = 0;
    // Raises on an unchanged gate.
    virtual void RGChange(const TRuleGate &rg) = 0;

    virtual const TTimapDH &Range() const = 0;
    // Inverts one day-period of the range.
    virtual void DHChange(TDH dh) = 0;

    // The run length of a run requirement, 0 for the others.
    virtual int RunLength() const { return 0; }
};

// What tells one family of requirement windows from another: the texts of
// the editor and of its list, and the member dimension.
struct TRangeRequirementTexts {
    QString EditorCaption;   // the window's caption
    QString EditorHeading;   // the heading inside it
    QString MembersCaption;  // "适用班级" / "适用教师"
    QString MembersPick;     // the member picker's title
    TDim MemberDim = TDim::班;
    TFormKind MemberKind = TFormKind::fk班个;
    QString GateCaption;     // the gate's group box
    QString MembersPending;  // the tile's first strip without members
};

// "单节课" for runs of one, else the length and "节连课".
QString RunLengthText(int lll);

// The gate as its editor field shows it: the relation, the number per week
// (the cycle's number over the weeks of the cycle) by its shortest text, and
// "(必须严格遵循！)" when strict; empty when the gate is not set.
QString GateText(const TRuleGate &rg, int weeks);
// The relation and the number per week, or "要求待定" when not set.
QString GateTileText(const TRuleGate &rg, int weeks);

} // namespace pk
