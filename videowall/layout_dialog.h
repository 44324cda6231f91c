#pragma once
// The Layout dialog of the video-wall program: saving the wall as one of the stored layouts under a
// name, or loading one.  It is the framework's Save/Load dialog (scenario kind) with this program's
// names (the names the user gave the layouts in the names table, else "Layout n" in the language in
// force), its number list
// ("1" to the count the device keeps, ten otherwise), its texts and its layout; a save renames the
// layout (which writes config.ini) before the wall is saved.  The Video Wall page opens it from its
// "Save Layout" and "Load Layout" buttons.
//
// User-interface thread only.
#include "switcher/wall/save_load_dialog.h"

#include <QStringList>

class VideoWallApp;
class VideoWallStore;
class QWidget;

/// LayoutSaveLoadDialog: the six controls' rectangles and the dialog's size for the line height.
SaveLoadLayout LayoutSaveLoadDialog(int lineHeight);
/// The layout-number list: "1" to n when the device keeps 1 to 10 layouts, or any n after a layout
/// list with the 0xAF marker; "1" to "10" otherwise.
QStringList LayoutNumberItems(int deviceLayoutCount, bool markerAF);
/// ShowLayoutName: the name the user gave layout index, once config.ini was read or written, else
/// its default in the language in force: the word "Layout" and index + 1.
QString LayoutName(const VideoWallStore &store, int index);

/// The dialog's actions in this program: the layout's name goes into config.ini, then the page's
/// save or load of the layout.
SaveLoadActions LayoutDialogActions(VideoWallApp &app);

/// ShowSaveLoadDialog for layouts: runs the dialog modally over owner; 0 when it ends.
int ShowLayoutDialog(VideoWallApp &app, bool save, QWidget *owner);
