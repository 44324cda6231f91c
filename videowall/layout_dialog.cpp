/*
 * Connects the shared Save/Load dialog to this program by filling a set of callbacks with the
 * wall's layouts, names and number list. ShowLayoutDialog builds the callbacks, measures the small
 * font for the line height and runs the dialog. The callbacks hold a pointer to the application,
 * so it must outlive them.
 */
#include "videowall/layout_dialog.h"

#include "videowall/videowall_app.h"
#include "videowall/wall_layouts.h"

#include "switcher/toolkit/gui_resources.h"

#include <algorithm>

namespace {

constexpr int kListedLayouts = 10;

} // namespace

SaveLoadLayout LayoutSaveLoadDialog(int l) {
    SaveLoadLayout layout;
    // Positions grow with the line height: for l = 16 the second row starts at 67, the third at
    // 119 and the window is 376 by 209.
    layout.controls[0] = QRect(65, 30, 80, l + 6);
    layout.controls[1] = QRect(65, l + 51, 80, l + 6);
    layout.controls[2] = QRect(65, 2 * l + 87, 80, 30);
    layout.controls[3] = QRect(215, 2 * l + 87, 80, 30);
    layout.controls[4] = QRect(155, 28, 140, l + 6);
    layout.controls[5] = QRect(155, l + 49, 140, l + 6);
    layout.window = QSize(376, 2 * l + 177);
    return layout;
}

QStringList LayoutNumberItems(int deviceLayoutCount, bool markerAF) {
    // With the marker a count of 12 lists 1 to 12, without it 1 to 10. The marker with a count of
    // 0 gives an empty list.
    const bool listed = (deviceLayoutCount >= 1 && deviceLayoutCount <= kListedLayouts) || markerAF;
    const int count = listed ? std::max(deviceLayoutCount, 0) : kListedLayouts;
    QStringList items;
    for (int n = 1; n <= count; ++n)
        items << QString::number(n);
    return items;
}

QString LayoutName(const VideoWallStore &store, int index) {
    if (store.gb_ConfigLoaded && store.names.hasOwnSceneName(index))
        return store.GetSceneName(index);
    return store.defaultName(LayoutPlace(index));
}

SaveLoadActions LayoutDialogActions(VideoWallApp &app) {
    SaveLoadActions actions;
    VideoWallApp *a = &app;
    actions.loadScenario = [a](int n) {
        // Looked up at each call, as the page behind wallLayouts may not exist then; the request
        // is dropped in that case.
        if (a->wallLayouts)
            a->wallLayouts->LoadWallLayout(n);
    };
    actions.saveScenario = [a](int n) {
        if (a->wallLayouts)
            a->wallLayouts->SaveWallLayout(n);
    };
    actions.holdOsdTimeSync = [a](int ticks) { a->state.gi_OsdReplyTicks += ticks; };
    SaveLoadNames &names = actions.names;
    names.slotName = [a](int index) { return LayoutName(a->store, index); };
    names.renameSlot = [a](const QString &name, int index) { a->store.RenameScene(name, index); };
    names.items = [a] { return LayoutNumberItems(a->state.giDeviceLayoutCount, a->state.gbLayoutMarkerAF); };
    names.layout = LayoutSaveLoadDialog;
    names.fontFamily = QStringLiteral("Arial");
    return actions;
}

int ShowLayoutDialog(VideoWallApp &app, bool save, QWidget *owner) {
    const SaveLoadActions actions = LayoutDialogActions(app);
    SaveLoadMemory memory; // the dialog opens on the first layout
    const int line = MeasureFont(app.gui.smallFont).cyChar;
    return ShowSaveLoadDialog(app.store.language, actions, memory, save, SaveLoadKind::Scenario, line, owner);
}
