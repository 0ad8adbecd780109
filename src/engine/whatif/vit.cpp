// The common frame of the what-if nodes: registration as mates, and the
// order of building, debuilding, rebuilding and applying.

#include "engine/whatif/vit.h"

#include "engine/whatif/vito.h"

namespace pk {

// A station passes no station: it names itself once it is one (a cast of
// `this` here would name an object not yet built).
TVITEM::TVITEM(TVITStation *station, THITEM *hit) : VITStation(station), HIT(hit)
{
    HIT->LinkVIT(this);
}

TVITEM::~TVITEM() { HIT->UnlinkVIT(this); }

void TVITEM::BuildInitially()
{
    BuildSelf恒常();
    BuildSelf无常();
    SelfDebuilded = false;
}

void TVITEM::ReBuild()
{
    BuildSelf无常();
    SelfDebuilded = false;
    --VITStation->CountOfSubDebuildeds;
}

void TVITEM::DebuildMates()
{
    for (TVITMate *m = HIT->VITs; m; m = m->MateNext) {
        TVITEM *mate = OfMate(m);
        if (mate == this || mate->Debuilded())
            continue;
        ++mate->VITStation->CountOfSubDebuildeds;
        mate->SelfDebuilded = true;
        mate->UnbuildSelf无常();
    }
}

// ---- stations

// A station is its own station; the base links it as a mate of hit.
TVITStation::TVITStation(TVITStation *parent, THITStation *hit) : TVITEM(nullptr, hit), VITParent(parent)
{
    VITStation = this;
}

TVITO *TVITStation::VITO() const
{
    const TVITStation *s = this;
    while (s->VITParent)
        s = s->VITParent;
    return static_cast<TVITO *>(const_cast<TVITStation *>(s));
}

void TVITStation::BuildInitially()
{
    BuildItems();
    CountOfSubDebuildeds = 0;
    BuildSelf恒常();
    BuildSelf无常();
    SelfDebuilded = false;
    IncParentEV();
}

void TVITStation::ReBuild()
{
    if (CountOfSubDebuildeds > 0)
        RebuildItems();
    if (SelfDebuilded) {
        BuildSelf无常();
        SelfDebuilded = false;
    }
    IncParentEV();
    --VITParent->CountOfSubDebuildeds;
}

void TVITStation::DebuildMateStations()
{
    for (TVITMate *m = HIT->VITs; m; m = m->MateNext) {
        auto *mate = static_cast<TVITStation *>(OfMate(m));
        if (mate == this || mate->Debuilded())
            continue;
        ++mate->VITParent->CountOfSubDebuildeds;
        mate->DecParentEV();
        mate->SelfDebuilded = true;
        mate->UnbuildSelf无常();
    }
}

void TVITStation::DebuildMates()
{
    DebuildMateStations();
    DebuildItems();
}

void TVITStation::Apply()
{
    ApplyItems();
    ApplySelf();
}

} // namespace pk
