#include "matrix/signal_pages.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/signal_page.h"

#include "platform/dialogs.h"

SignalPages::SignalPages(MatrixApp &app) : m_app(app), m_powerOn(app.tables, app.store.folders()) {
    PowerOnRead::Seams &s = m_powerOn.seams;
    s.clearSendQueues = [&app] {
        app.links.ClearNetworkTxQueue();
        app.links.ClearSerialTxQueue();
    };
    s.blankRows = [this] {
        if (SignalPage *signal = page())
            signal->BlankAllRows();
    };
    s.readAll = [this] {
        if (SignalPage *signal = page()) {
            signal->Command(SignalPage::ReadAllInputs, SignalPage::kFromControl);
            signal->Command(SignalPage::ReadAllOutputs, SignalPage::kFromControl);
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
    app.store.hooks.recordPowerOnReport = [this] { m_powerOn.WritePowerOnReadResult(true); };

    app.setPageFactory(MatrixWindow::Signal, [this, &app](QWidget *parent) -> QWidget * {
        auto *page = new SignalPage(app, m_powerOn, parent);
        m_page = page;
        return page;
    });
}

SignalPage *SignalPages::page() const {
    m_app.window(MatrixWindow::Signal);
    return m_page;
}

std::unique_ptr<SignalPages> InstallSignalPage(MatrixApp &app) {
    return std::make_unique<SignalPages>(app);
}
