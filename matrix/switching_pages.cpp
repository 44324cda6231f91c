/*
 * Connects a SwitchingContext with the MatrixApp in both directions through callbacks. The
 * context's seams reach the app's windows, discovery and dialogs, while the app's dispatcher, port
 * tables, page hooks and settings store call back into the context. The callbacks hold a plain
 * reference to the app or a plain pointer to the context, so both must outlive their use. Windows
 * and pages are looked up at call time, so the wiring can be done before they exist.
 */
#include "matrix/switching_pages.h"

#include "matrix/crosspoint_view.h"
#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/port_info_window.h"
#include "matrix/switch_page.h"

#include "switcher/shell/main_tab_control.h"

#include <QPlainTextEdit>

namespace {

/// The look of the views from the program's GUI resources, read when a page is made (the fonts are
/// made afresh at every page build).
void TakeLook(SwitchingContext &context, const GuiResources &gui) {
    SwitchingLook &look = context.look;
    look.font = gui.smallFont;
    // Measured from the same font the views draw with, so cell sizes and text agree.
    const CharMetrics metrics = MeasureFont(gui.smallFont);
    look.cxChar = metrics.cxChar;
    look.cyChar = metrics.cyChar;
    // Holds a reference to gui, not a copy: gui must outlive the look stored in the context.
    look.icon = [&gui](int resourceId) { return gui.icons.resource(resourceId); };
    look.versionText = gui.versionText;
}

void AddShellSeams(SwitchingContext &context, MatrixApp &app) {
    SwitchingSeams &s = context.seams;
    // Without a main window the answer is true, and the short circuit keeps the null pointer from
    // being followed.
    s.BusyGate = [&app] { return !app.mainWindow || app.mainWindow->BusyGate(); };
    s.RoutesMayGo = [&app](std::function<void()> again) { return app.RoutesMayGo(std::move(again)); };
    s.SizeUnknown = [&app](const QString &why) { app.TellSizeUnknown(why); };
    s.ShowRoutePresetDialog = [&app](bool save) { app.ShowSaveLoadDialog(save, SaveLoadKind::RoutePreset); };
    s.OpenEdidWindow = [&app] {
        QWidget *edid = app.window(MatrixWindow::Edid);
        // An existing window is reused; creation needs the main window, so without one edid stays
        // null.
        if (!edid && app.mainWindow)
            edid = app.classes.CreatePageWindow(
                app.program.descriptors, MatrixWindow::Edid, app.mainWindow.get(), app.store.language);
        if (!edid)
            return;
        // Applied at each opening, so a window that was moved returns to the descriptor's
        // rectangle.
        const PageRect &r = app.program.descriptors[MatrixWindow::Edid].rect;
        edid->setGeometry(r.left, r.top, r.width, r.height);
        edid->show();
    };
    s.ClearDeviceList = [&app] {
        // The old list is cleared before the search starts, so the search fills an empty one.
        // Either hook may be unset.
        if (app.discovery.ClearDeviceList)
            app.discovery.ClearDeviceList();
        if (app.discovery.StartDeviceSearch)
            app.discovery.StartDeviceSearch();
    };
    s.SignalPageCommand = [&app](int id, int parameter) {
        if (ShellPage *signal = app.page(MatrixWindow::Signal))
            signal->Command(id, parameter);
    };
    s.StartChipTestTimer = [&app] {
        if (app.mainWindow)
            app.mainWindow->SetTimer(MatrixApp::IDT_CHIP_TEST);
    };
    s.SetMainWindowRect = [&app](const QRect &rect) {
        // Only the stored descriptor changes here; the window itself is not moved.
        app.program.descriptors[MatrixWindow::Main].rect = {rect.x(), rect.y(), rect.width(), rect.height()};
    };
    s.PageTop = [&app] { return app.mainWindow ? app.mainWindow->tabControl()->pageTop() : 0; };
    // The returned window is ignored; the lookup is made for its effect.
    s.BuildPortPanel = [&app] { app.window(MatrixWindow::PortInfo); };
    s.MainWindow = [&app]() -> QWidget * { return app.mainWindow.get(); };
}

void AddReplyHooks(SwitchingContext &context, MatrixApp &app) {
    SwitchingContext *c = &context;
    SwitchPageHooks &h = app.dispatcher.hooks.switchPage;
    h.AppendStatusText = [c](const QString &text, bool clear) {
        if (c->switchPage)
            c->switchPage->AppendStatusText(text, clear);
    };
    h.StatusText = [c] { return c->switchPage ? c->switchPage->statusBox()->toPlainText() : QString(); };
    h.RefreshPortState = [c](int output, int input) { c->RefreshPortState(output, input); };
    h.RefreshPortSelection = [c] { c->RefreshPortSelection(); };
    h.RefreshPresetNames = [c] {
        if (c->switchPage)
            c->switchPage->RefreshPresetNames();
    };
    h.SetSerialConnectedState = [c](int connected) {
        // Stored before the page is checked, so the state is kept even while there is no Switch
        // page. Any nonzero value counts as connected; the page gets the number unchanged.
        c->serialConnected = connected != 0;
        if (c->switchPage)
            c->switchPage->SetSerialConnectedState(connected);
    };
    h.SetNetworkConnectedState = [c](int connected) {
        c->networkConnected = connected != 0;
        if (c->switchPage)
            c->switchPage->SetNetworkConnectedState(connected);
    };
    h.SizeSwitchPageToWorkArea = [c] {
        if (c->switchPage)
            c->switchPage->SizeSwitchPageToWorkArea();
    };

    PortTableHooks &t = app.tables.hooks;
    t.InvalidatePortCell = [c](int port, bool isInput) {
        if (c->crosspoint)
            c->crosspoint->InvalidatePortCell(port, isInput);
    };
    t.UpdatePortSignalFlag = [c](int port, bool isInput) { c->UpdatePortSignalFlag(port, isInput); };
    t.UpdatePortFormat = [c](int port, bool isInput) { c->UpdatePortFormat(port, isInput); };
    t.InvalidateSwitchPage = [c] {
        // The tables were reset: the port buttons show their signals as the headers do.
        c->CopyShownSignals();
        if (c->switchPage)
            c->switchPage->update();
    };
}

} // namespace

std::unique_ptr<SwitchingContext> InstallSwitchingPages(MatrixApp &app) {
    auto context =
        std::make_unique<SwitchingContext>(app.state, app.tables, app.commands, app.links, app.store);
    // The callbacks keep this address. It stays valid when the unique_ptr is returned, because the
    // object itself does not move.
    SwitchingContext *c = context.get();
    AddShellSeams(*c, app);
    AddReplyHooks(*c, app);
    // A port whose selection marks changed is drawn again at once.
    c->selection.setRepaint([c](int index) { c->RepaintPortButton(index); });
    app.setPageFactory(MatrixWindow::Switch, [c, &app](QWidget *parent) -> QWidget * {
        // Taken before the constructor runs, so the new page is built with the current fonts.
        TakeLook(*c, app.gui);
        return new SwitchPage(*c, parent);
    });
    app.setPageFactory(MatrixWindow::PortInfo, [c, &app](QWidget *parent) -> QWidget * {
        TakeLook(*c, app.gui);
        return new PortInfoWindow(*c, parent);
    });
    app.pageHooks.ApplyLayoutMode = [c] { c->ApplyLayoutMode(); };
    app.pageHooks.ClearSwitchExtraControls = [c] {
        if (c->switchPage)
            c->switchPage->ClearExtraControls();
    };
    // The direction is coded three ways: for output 0 the hook gets true, indexOf gets false, and
    // the records' GetPortName gets 0 (1 would be an input).
    app.store.hooks.GetPortName = [c, &app](bool isOutput, int index) {
        // A port without a record (no Switch page yet) keeps the name the table holds.
        if (c->records.at(c->records.indexOf(!isOutput, index)))
            return c->records.GetPortName(isOutput ? 0 : 1, index);
        return isOutput ? app.store.names.outputName(index) : app.store.names.inputName(index);
    };
    return context;
}
