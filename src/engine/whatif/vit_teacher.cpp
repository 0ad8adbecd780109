// Teacher what-if stations.

#include "engine/whatif/vit_teacher.h"

#include "engine/tree/hit_teacher.h"
#include "engine/whatif/vito.h"

namespace pk {

TVITTeacher::TVITTeacher(TVITO *root, TTeacher *teacher)
    : TVITStation(root, root->HITO()->HITTeachers.Find(teacher)), Teacher(teacher)
{
}

THITTeacher *TVITTeacher::HITTeacher() const { return static_cast<THITTeacher *>(HIT); }

void TVITTeacher::PriACCUM(TParket *, TDHour *, const TPITTeacher &, int) {}

void TVITTeacher::IncParentEV()
{
    TVITO *o = VITO();
    const float w = HITTeacher()->Weight();
    o->Changes.EV科目指定日节不排.Plus(EV科目指定日节不排Change, w);
    o->Changes.EV课素不得非法连堂.Plus(EV课素不得非法连堂Change, w);
    o->Changes.EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change, w);
    o->Changes.EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change, w);
    o->EVTotalChange.Plus(EVTotalChange, w);
}

void TVITTeacher::DecParentEV()
{
    TVITO *o = VITO();
    const float w = HITTeacher()->Weight();
    o->Changes.EV科目指定日节不排.Minus(EV科目指定日节不排Change, w);
    o->Changes.EV课素不得非法连堂.Minus(EV课素不得非法连堂Change, w);
    o->Changes.EV课素课值周期影响均衡.Minus(EV课素课值周期影响均衡Change, w);
    o->Changes.EV课素一天半天不多堂.Minus(EV课素一天半天不多堂Change, w);
    o->EVTotalChange.Minus(EVTotalChange, w);
}

void TVITTeacher::ApplySelf()
{
    THITTeacher *h = HITTeacher();
    h->EV科目指定日节不排.Plus(EV科目指定日节不排Change);
    h->EV课素不得非法连堂.Plus(EV课素不得非法连堂Change);
    h->EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change);
    h->EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change);
    h->EVTotal.Plus(EVTotalChange);
}

} // namespace pk
