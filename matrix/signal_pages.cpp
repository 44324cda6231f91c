/*
 * Sets up the signal page's rows and power-on read as members here and connects them to the
 * application, so both work before the page widget is built. The factory creates the widget on
 * demand around these same objects. The hooks capture this object, so the owner of what
 * InstallSignalPage returns must keep it while they can still be called.
 */
#include "matrix/signal_pages.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/signal_page.h"

#include "platform/dialogs.h"

SignalPages::SignalPages(MatrixApp &app)
    : m_app(app), m_powerOn(app.tables, app.store.folders()), m_rows(app, m_powerOn) {
    PowerOnRead::Seams &s = m_powerOn.seams;
    s.clearSendQueues = [&app] {
        app.links.ClearNetworkTxQueue();
        app.links.ClearSerialTxQueue();
    };
    s.blankRows = [this] {
        if (m_rows.live())
            m_rows.BlankAllRows();
    };
    // Without live rows nothing is read from here.
    s.readAll = [this] {
        if (m_rows.live()) {
            m_rows.ReadAllInputs();
            m_rows.ReadAllOutputs();
        }
    };
    s.showError = [&app](const QString &text) {
        const QString caption = app.mainWindow ? app.mainWindow->windowTitle() : QString();
        Forms::MsgBox(
            text, Forms::MsgButtons::Ok, Forms::MsgIcon::Critical, caption, 1, app.mainWindow.get());
    };

    // The power-on read acts whether the page exists or not.
    SignalPageHooks &h = app.dispatcher.hooks.signalPage;
    h.PowerOnLogOn = [this] { return m_powerOn.gb_PowerOnLog; };
    h.MarkPowerOnPortRead = [this](int position) { m_powerOn.MarkPowerOnPortRead(position); };
    h.HandlePowerOnAutoRead = [this](int powerOn) { m_powerOn.HandlePowerOnAutoRead(powerOn); };
    app.pageHooks.RecordPowerOnAutoRead = [this](int exitMark) {
        m_powerOn.WritePowerOnReadResult(exitMark != 0);
    };
    // This hook has no exit mark to pass on, so it reports true every time.
    app.store.hooks.recordPowerOnReport = [this] { m_powerOn.WritePowerOnReadResult(true); };

    app.setPageFactory(
        MatrixWindow::Signal,
        [this, &app](QWidget *parent) -> QWidget * {
            auto *page = new SignalPage(app, m_rows, m_powerOn, parent);
            m_page = page;
            return page;
        },
        &m_rows);
}

SignalPage *SignalPages::page() const {
    // Called for its effect, before m_page is read, because m_page is set by the factory.
    m_app.window(MatrixWindow::Signal);
    return m_page;
}

std::unique_ptr<SignalPages> InstallSignalPage(MatrixApp &app) {
    return std::make_unique<SignalPages>(app);
}
