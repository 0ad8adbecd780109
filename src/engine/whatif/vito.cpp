#include "engine/whatif/vito.h"

namespace pk {

TVITO::TVITO(TVari *vari) : FVari(vari) {}

TVITO::~TVITO() = default;

void TVITO::ReBuild() { FCountOfSubDebuildeds = 0; }

void TVITO::DebuildMates() {}

void TVITO::Apply() {}

} // namespace pk
