/*
 * Keeps the objects a picker shows as parallel lists that share one index, and fills them from a
 * pick source according to the form kind. TPickListing::Load appends through the store's virtual
 * AddItem, so a multi-choice store grows its Selecteds in step with the other lists. DoFilter then
 * only rewrites Visibles, and the choice calls find objects by IndexOf. Load appends without
 * clearing, so a second Load on the same store would list each object twice.
 */
#include "editors/pick_items.h"

#include "core/fault.h"
#include "editors/filter_edit.h"

namespace pk {

// ---- stores ----------------------------------------------------------------

void TPickItems::AddItem(TObject *item, const QString &name, const QString &kjm)
{
    // All four lists grow together, so index i names the same object in each; a new item starts
    // visible.
    list.append(item);
    names.append(name);
    KJMs.append(kjm);
    Visibles.append(true);
}

void TPickItems::DoFilter(const QString &str)
{
    // Filtering removes nothing: hidden items keep their index and any selection they have.
    for (int i = 0; i < Count(); ++i)
        Visibles[i] = FilterMatches(str, names[i], KJMs[i]);
}

void TMultiPickItems::AddItem(TObject *item, const QString &name, const QString &kjm)
{
    TPickItems::AddItem(item, name, kjm);
    Selecteds.append(false);
}

void TMultiPickItems::SelectItem(TObject *item)
{
    const int i = IndexOf(item);
    // The guards keep SelectedCount equal to the number of true flags, so a repeated select or
    // unselect is ignored.
    if (i < 0 || Selecteds[i])
        return;
    Selecteds[i] = true;
    ++SelectedCount;
}

void TMultiPickItems::unSelectItem(TObject *item)
{
    const int i = IndexOf(item);
    if (i < 0 || !Selecteds[i])
        return;
    Selecteds[i] = false;
    --SelectedCount;
}

QList<TObject *> TMultiPickItems::SelectedItems() const
{
    QList<TObject *> r;
    for (int i = 0; i < Count(); ++i)
        if (Selecteds[i])
            r.append(list[i]);
    return r;
}

// An object that is not listed clears the choice instead of keeping the previous one.
void TSinglePickItems::Choose(TObject *item) { FSelected = IndexOf(item) >= 0 ? item : nullptr; }

QString TSinglePickItems::SelectedName() const
{
    // When nothing is chosen, IndexOf(nullptr) finds no entry, so the name is empty unless nullptr
    // itself was listed.
    const int i = IndexOf(FSelected);
    return i < 0 ? QString() : names[i];
}

// ---- listing ---------------------------------------------------------------

TPickListing::TPickListing(TFormKind kind, TObject *统组) : FFormKind(kind)
{
    switch (kind) {
    case TFormKind::fk科分:
    case TFormKind::fk班个:
    case TFormKind::fk师组:
    case TFormKind::fk师个:
        // Other kinds drop 统组, so their F统组s stays empty; fk科分 given nullptr also stays empty and
        // TheCourse then raises.
        if (统组)
            F统组s.append(统组);
        break;
    default: break;
    }
}

TObject *TPickListing::TheCourse() const
{
    if (FFormKind != TFormKind::fk科分 || F统组s.isEmpty())
        raise("TFMCBTRSelector.GetTheCourse");
    return F统组s.first();
}

TObject *TPickListing::TheBanGroup() const
{
    if (FFormKind != TFormKind::fk班个)
        raise("TFMCBTRSelector.GetTheBanGroup");
    // value(0, nullptr) yields nullptr when no group was given, and Load then lists every class.
    return F统组s.value(0, nullptr);
}

TObject *TPickListing::TheTeacherGroup() const
{
    if (FFormKind != TFormKind::fk师个)
        raise("TFMCBTRSelector.GetTheTeacherGroup");
    return F统组s.value(0, nullptr);
}

void TPickListing::Load(const TPickSource &source, const QList<TObject *> &excluded, TPickItems &items) const
{
    // Each object is tested on its own: an excluded course still brings its
    // subdivisions.
    const auto add = [&](const QList<TObject *> &objects) {
        for (TObject *o : objects)
            if (!excluded.contains(o))
                items.AddItem(o, source.NameOf(o), source.KJMOf(o));
    };
    switch (FFormKind) {
    case TFormKind::fk科统: add(source.Courses()); break;
    case TFormKind::fk科分: add(source.Coursubs(TheCourse())); break;
    // Each course is followed by its own subdivisions; courses A (subdivided into A1, A2) and B
    // list as A, A1, A2, B.
    case TFormKind::fk科统科分:
        for (TObject *course : source.Courses()) {
            add({course});
            if (source.Subdivided(course))
                add(source.Coursubs(course));
        }
        break;
    case TFormKind::fk班组: add(source.BanGroups()); break;
    case TFormKind::fk班个:
        add(TheBanGroup() ? source.BanGroupMembers(TheBanGroup()) : source.Bans());
        break;
    case TFormKind::fk班组班个:
        add(source.BanGroups());
        add(source.Bans());
        break;
    case TFormKind::fk师组: add(source.TeacherGroups()); break;
    case TFormKind::fk师个:
        add(TheTeacherGroup() ? source.TeacherGroupMembers(TheTeacherGroup()) : source.Teachers());
        break;
    case TFormKind::fk师组师个:
        add(source.TeacherGroups());
        add(source.Teachers());
        break;
    case TFormKind::fk资个: add(source.Reses()); break;
    }
}

} // namespace pk
