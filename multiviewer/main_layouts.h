#pragma once
// The layout table gLayouts: the selected model's picture-in-picture user layouts (from the user
// settings), then the layouts of the file "Veltaro_Multi_layouts.ini" beside the program (read only).
//
// In the file a "layout=id" line starts an entry and the following keys fill it: "name" (language
// code, ",", text), "command" (command set 0..10, ",", command; 0 = every set), "image",
// "syncstring", "drawing" (x, y, w, h of windows 1..4 on a 1920 x 1080 grid) and "mode".
#include "multiviewer/main_layout_entry.h"

#include <QString>

namespace MAIN {

inline constexpr char kLayoutsFileName[] = "Veltaro_Multi_layouts.ini";

/// The full-screen layout: one window over the whole output.
inline constexpr char kFullScreenLayoutId[] = "1-1";

/// What the device's "MULTIVIEW-SYNC" reply says for every PIP user layout.
inline constexpr char kPIPUserSync[] = "PIP USER USER NULL";

/// Rebuilds gLayouts from scratch.  The listed language files (basTONGUE's gTongueCodes) size and
/// index the entries' LocalNames.
void BuildLayouts();

/// BuildLayouts over the bytes of a layouts file.
void BuildLayoutsFrom(const QByteArray &fileBytes);

/// Index 1..N of the first entry whose Id equals id without regard to case; 0 when none does.
int FindLayout(const QString &id);

} // namespace MAIN
