#pragma once
// What the multiviewer's file-reader fuzz targets share.
#include "common/bas_tongue.h"
#include "multiviewer/main_globals.h"

#include <QString>
#include <QStringList>

namespace MvFuzz {

/// Two language files listed: EN and RU.
inline void listTwoLanguages() {
    basTONGUE::state().gTongueCodes = QStringList{QString(), QStringLiteral("EN"), QStringLiteral("RU")};
}

/// Puts the program's globals back as they were before the input, so that an input frees all it
/// allocated.  libFuzzer runs an input that leaves more allocations than frees a second time, to
/// look for a leak: the state a target kept from one input to the next made about every other
/// input run twice.  A real leak still leaves more, and is still looked for.
inline void forgetInput() {
    MAIN::ResetGlobals();
}

} // namespace MvFuzz
