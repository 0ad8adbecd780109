#pragma once

// Teacher what-if stations. The station receives the changes of the
// teacher's touched elements and passes them, weighted, to the root; the
// teacher's own items and rules are added here as they come.

#include "engine/whatif/vit.h"

namespace pk {

class TTeacher;
class TDHour;
class TParket;
class TPITTeacher;
class THITTeacher;

class TVITTeacher final : public TVITStation {
public:
    TVITTeacher(TVITO *root, TTeacher *teacher);
    TTeacher *Entity() const { return Teacher; }
    THITTeacher *HITTeacher() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITTeacher &pit, int dr);
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;

    TTeacher *Teacher;
    // From the teacher's element stations.
    TEVGeneral EV科目指定日节不排Change;
    TEVHaonao EV课素不得非法连堂Change;
    TEVHaonao EV课素课值周期影响均衡Change;
    TEVGeneral EV课素一天半天不多堂Change;
};

} // namespace pk
