#pragma once
// What the multiviewer's file-reader fuzz targets share.
#include "common/bas_tongue.h"

#include <QString>
#include <QStringList>

namespace MvFuzz {

/// Two language files listed: EN and RU.
inline void listTwoLanguages()
{
    basTONGUE::state().gTongueCodes = QStringList{QString(), QStringLiteral("EN"), QStringLiteral("RU")};
}

} // namespace MvFuzz
