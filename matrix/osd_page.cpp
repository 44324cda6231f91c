/*
 * Connects the shared OSD page to the matrix program through a set of callbacks and pointers, so
 * that the page itself needs no knowledge of MatrixApp. The base class receives its hooks and
 * clock first, then the constructor plugs in the stored OSD settings and the seams. The callbacks
 * look at the program when they are called, so they follow later changes in the port tables, links
 * and main window.
 */
#include "matrix/osd_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"

QString MatrixOsdPortName(const std::function<QString(const QString &, const QString &)> &text,
                          bool output,
                          int number) {
    const QString side = output ? text(QStringLiteral("String_Output"), QStringLiteral("Output"))
                                : text(QStringLiteral("String_Input"), QStringLiteral("Input"));
    return QStringLiteral("%1 %2").arg(side).arg(number);
}

bool MatrixOsdBoardCapable(int boardType, int boardModel) {
    return boardType >= 3 && boardType <= 7 && boardModel != 9;
}

OsdPage::OsdPage(MatrixApp &app, QWidget *parent)
    : OsdPageHost(app.dispatcher.hooks.osdPage, *app.program.clock, parent), m_app(app) {
    plugIn(app.store.osd, seams());
}

OsdPageSeams OsdPage::seams() {
    // The callbacks capture the program and not this page, so they stay valid for as long as the
    // MatrixApp does.
    MatrixApp &app = m_app;
    OsdPageSeams s;
    s.OutputCount = [&app] { return app.tables.gi_OutputNum; };
    s.InputCount = [&app] { return app.tables.gi_InputNum; };
    s.Text = [&app](const QString &key, const QString &english) {
        // The hook is looked up at each call; until one is set, the English text is used.
        const auto &text = app.dispatcher.hooks.mainWindow.LanguageText;
        return text ? text(key, english) : english;
    };
    // Text is captured as a copy because s is a local that is gone when the callback runs.
    s.PortName = [text = s.Text](bool output, int number) { return MatrixOsdPortName(text, output, number); };
    s.ModeNames = [&app] {
        QStringList names;
        for (int i = 0; i < NamesTable::kOsdModeCount; ++i)
            names << app.store.names.GetOsdModeName(i);
        return names;
    };
    // An output without a record in the port table counts as not capable.
    s.OutputCapable = [&app](int output) {
        const OutputPortRecord *record = app.tables.output(output);
        return record && MatrixOsdBoardCapable(record->boardType, record->boardModel);
    };
    s.DeviceIdentified = [&app] { return app.state.gb_DeviceIdentified; };
    s.LoopRunning = [&app] { return app.gb_LoopRunning; };
    s.AdvancedMode = [&app] { return app.mainWindow && app.mainWindow->advancedMode(); };
    s.Now = [] { return QDateTime::currentDateTime(); };
    s.ClearSerialTxQueue = [&app] { app.links.ClearSerialTxQueue(); };
    fillDialogSeams(s, app.store.language, [&app] { return app.mainWindow.get(); });
    // Without a main window this answers true, while AdvancedMode answers false.
    s.BusyGate = [&app] { return !app.mainWindow || app.mainWindow->BusyGate(); };
    s.ShowOsdModeDialog = [&app](bool save, int port) {
        app.ShowSaveLoadDialog(save, SaveLoadKind::OsdMode, port);
    };
    s.LogReceived = [&app](const QString &text) {
        if (app.pageHooks.AppendDebugLog)
            app.pageHooks.AppendDebugLog(TrafficSide::Received, text);
    };
    // These point at the program's own fields, not at copies: the page and the program see each
    // other's changes, and the program must outlive the page.
    s.currentLanguage = &app.store.userData.CurrentLanguage;
    s.busyTicks = &app.state.gi_OsdBusyTicks;
    s.timeSyncCount = &app.state.gi_OsdTimeSyncCount;
    s.commands = &app.commands;
    return s;
}

void InstallOsdPage(MatrixApp &app) {
    app.setPageFactory(MatrixWindow::Osd,
                       [&app](QWidget *parent) -> QWidget * { return new OsdPage(app, parent); });
}
