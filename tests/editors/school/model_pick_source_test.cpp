/*
 * Checks what the multi-select picker lists when its entries come from the model. Each form kind,
 * group and exclusion list yields a fixed run of name/code pairs. A second table types into the
 * filter and reads which entries stay visible.
 */
#include "editors/pickers.h"

#include "school_fixture.h"

using namespace pk;
using namespace pk::testing;

namespace {

using ModelPickSource = SchoolEditorTest;

// "name/code" of every listed entry.
QStringList Listed(const TFMCBTRSelects &d)
{
    // Joins each entry's name and code with a slash. Groups have an empty code, so they show as
    // "name/".
    QStringList r;
    const TMultiPickItems &items = d.Items();
    for (int i = 0; i < items.Count(); ++i)
        r.append(items.names[i] + u'/' + items.KJMs[i]);
    return r;
}

TEST_F(ModelPickSource, PickersListTheTasksEntitiesInItsOrder)
{
    TBanGroup *grade = TGrade::GetItem(U("高一"))->FBanGroup;
    // Members are added 王五 before 张三, and the fk师个 case expects that order back, not the task's
    // teacher order.
    TTeacherGroup *custom = TTeacherGroup::MNT_GKCustomNew(U("教研组"));
    custom->MNT_GKCustomAddMember(Teacher("王五"));
    custom->MNT_GKCustomAddMember(Teacher("张三"));
    const struct {
        TFormKind kind;
        TObject *group;
        QList<TObject *> excluded;
        const char *listed;
    } cases[] = {
        {TFormKind::fk科统科分, nullptr, {}, "语文/YW,数学/SX,数学-高一/SX,数学-高二/SX,英语/YY"},
        {TFormKind::fk科分, Course("数学"), {}, "数学-高一/SX,数学-高二/SX"},
        {TFormKind::fk科统, nullptr, {Course("语文")}, "数学/SX,英语/YY"},
        {TFormKind::fk班个, grade, {}, "一班/YB,二班/EB"},
        {TFormKind::fk班组, nullptr, {}, "所有班级/,东校/,西校/,高一/,高二/"},
        {TFormKind::fk师个, custom, {}, "王五/WW,张三/ZS"},
        {TFormKind::fk资个, nullptr, {}, "机房/JF,礼堂/LT"},
    };
    for (const auto &c : cases) {
        // Only the kind, group and exclusions vary between cases.
        TFMCBTRSelects d(nullptr, U("选择"), TDim::科, c.kind, c.group, 0, 0, c.excluded, {});
        EXPECT_EQ(Listed(d).join(u','), U(c.listed)) << int(c.kind);
    }

    // Groups are found by their names only; a subdivision by its course's code.
    const struct {
        TFormKind kind;
        const char *filter;
        const char *shown;
    } filters[] = {
        {TFormKind::fk班组班个, "高", "高一/,高二/"},
        {TFormKind::fk班组班个, "gy", ""},
        {TFormKind::fk科统科分, "sx", "数学/SX,数学-高一/SX,数学-高二/SX"},
    };
    // The "gy" filter finds nothing, because groups are matched by name only.
    for (const auto &f : filters) {
        TFMCBTRSelects d(nullptr, U("选择"), TDim::科, f.kind, nullptr, 0, 0, {}, {});
        d.show();
        TypeInto(d.edFilter, U(f.filter));
        QStringList shown;
        // Filtering keeps every entry in Items and only clears its Visibles flag, so hidden
        // entries are skipped by index.
        for (int i = 0; i < d.Items().Count(); ++i)
            if (d.Items().Visibles[i])
                shown.append(d.Items().names[i] + u'/' + d.Items().KJMs[i]);
        EXPECT_EQ(shown.join(u','), U(f.shown)) << f.filter;
    }
}

} // namespace
