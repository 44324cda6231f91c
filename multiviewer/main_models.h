#pragma once
// The device-model table gModels, read from the models file "Veltaro_Multi_multi.ini" beside the
// program (read only).
//
// The file is a key=value file (UTF-8 with byte-order mark, else the ANSI code page).  A "model=name"
// line starts a record and every following key fills it; keys before the first "model" line fill
// record 0, "Unknown".  Keys are compared in lower case, numbers are read leniently and clamped into
// their ranges, and lines with unknown keys are ignored.
#include "multiviewer/main_device_model.h"

#include <QByteArray>
#include <QString>

namespace MAIN {

/// The code of the program's built-in language (the default of gTongue): its texts need no
/// language file, and entry 0 of the models' descriptions and the layouts' names holds its text,
/// shown while no language file of the language in use is listed.
inline const QString kBuiltInTongue = QStringLiteral("RU");

inline constexpr char kModelsFileName[] = "Veltaro_Multi_multi.ini";

/// Rebuilds gModels: record 0 with the defaults, then the models of the file in file order.  The
/// listed language files (basTONGUE's gTongueCodes) size and index each model's LocalNames.  Leaves
/// gCurModel at the last record.  A missing or unreadable file leaves record 0 alone.
void LoadModels();

/// LoadModels over the bytes of a models file.
void LoadModelsFrom(const QByteArray &fileBytes);

/// Gives the record every default except its Id: the name "Unknown", languageCount + 1 empty local
/// names, one output (reset) and no walls.
void DefaultModel(DeviceModel &model, int languageCount);

/// Every output: no HDBaseT mark, then ResetOutput.
void ResetOutputs(DeviceModel &model);

/// Output n forgets its layout and wall group and holds input 1 in windows 1..4, none of them known
/// (ModelOutput::knownInput).  An output the record does not have is left alone.
void ResetOutput(DeviceModel &model, int n);

/// No wall grid and no walls (anchors -1); bezels, rectangles and size texts stay.
void ResetVideoWallState(DeviceModel &model);

} // namespace MAIN
