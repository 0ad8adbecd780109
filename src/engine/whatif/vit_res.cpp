// Room and teacher exclusion group what-if stations.

#include "engine/whatif/vit_res.h"

#include "engine/tree/hit_small.h"
#include "engine/whatif/vito.h"

namespace pk {

TVITRes::TVITRes(TVITO *root, TRes *res) : TVITStation(root, root->HITO()->HITReses.Find(res)), Res(res) {}

THITRes *TVITRes::HITRes() const { return static_cast<THITRes *>(HIT); }

void TVITRes::PriACCUM(TParket *, TDHour *, const TPITRes &, int) {}

void TVITRes::IncParentEV() { VITO()->EVTotalChange.Plus(EVTotalChange, HITRes()->Weight()); }

void TVITRes::DecParentEV() { VITO()->EVTotalChange.Minus(EVTotalChange, HITRes()->Weight()); }

void TVITRes::ApplySelf() { HITRes()->EVTotal.Plus(EVTotalChange); }

TVITTmx::TVITTmx(TVITO *root, TTmx *tmx) : TVITStation(root, root->HITO()->HITTmxs.Find(tmx)), Tmx(tmx) {}

THITTmx *TVITTmx::HITTmx() const { return static_cast<THITTmx *>(HIT); }

void TVITTmx::PriACCUM(TParket *, TDHour *, const TPITTmx &, int) {}

void TVITTmx::IncParentEV() { VITO()->EVTotalChange.Plus(EVTotalChange); }

void TVITTmx::DecParentEV() { VITO()->EVTotalChange.Minus(EVTotalChange); }

void TVITTmx::ApplySelf() { HITTmx()->EVTotal.Plus(EVTotalChange); }

} // namespace pk
