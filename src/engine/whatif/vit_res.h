#pragma once

// Room and teacher exclusion group what-if stations; their items and rules
// are added here as they come.

#include "engine/whatif/vit.h"

namespace pk {

class TRes;
class TTmx;
class TDHour;
class TParket;
class TPITRes;
class TPITTmx;
class THITRes;
class THITTmx;

class TVITRes final : public TVITStation {
public:
    TVITRes(TVITO *root, TRes *res);
    TRes *Entity() const { return Res; }
    THITRes *HITRes() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITRes &pit, int dr);
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;

    TRes *Res;
};

class TVITTmx final : public TVITStation {
public:
    TVITTmx(TVITO *root, TTmx *tmx);
    TTmx *Entity() const { return Tmx; }
    THITTmx *HITTmx() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITTmx &pit, int dr);
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;

    TTmx *Tmx;
};

} // namespace pk
