/*
 * Keeps the one Globals object, built on first use, whose constructor puts entry 0 into both the
 * model and the layout table; CurrentModel needs that record to fall back on when gCurModel is out
 * of range.
 */
#include "multiviewer/main_globals.h"

#include "multiviewer/main_models.h"

namespace MAIN {

Globals::Globals() {
    gModels.append(DeviceModel{});
    DefaultModel(gModels[0], 0);
    LayoutEntry empty;
    empty.LocalNames = QStringList{QString()};
    gLayouts.append(empty);
}

namespace {
Globals &instance() {
    static Globals globals;
    return globals;
}
} // namespace

Globals &g() {
    return instance();
}

void ResetGlobals() {
    static const Globals defaults; // made once; a reset shares its lists
    instance() = defaults;
}

DeviceModel &CurrentModel() {
    Globals &s = g();
    if (s.gCurModel < 0 || s.gCurModel >= s.gModels.size())
        return s.gModels[0];
    return s.gModels[s.gCurModel];
}

} // namespace MAIN
