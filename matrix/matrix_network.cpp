#include "matrix/matrix_network.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"

#include "switcher/link_message_box.h"
#include "switcher/network_settings_page.h"

MatrixNetwork::~MatrixNetwork() = default;

NetworkSettingsPage *MatrixNetwork::page() const {
    return m_app ? qobject_cast<NetworkSettingsPage *>(m_app->window(MatrixWindow::Network)) : nullptr;
}

void MatrixNetwork::install(MatrixApp &app) {
    m_app = &app;
    const auto text = [&app](const QString &key, const QString &) { return app.store.language.text(key); };
    NetworkModule::Seams seams;
    seams.isSwitchPageCurrent = [&app] {
        return app.mainWindow && app.mainWindow->IsCurrentTabPage(app.window(MatrixWindow::Switch));
    };
    seams.languageText = text;
    seams.messageBox = ShowLinkMessageBox;
    m_module = std::make_unique<NetworkModule>(app.store.userData, seams);
    connectModule();

    app.discovery.ClearDeviceList = [module = m_module.get()] { module->ResetDeviceList(); };
    app.discovery.StartDeviceSearch = [module = m_module.get()] {
        module->setAutoConnectPending(true);
        module->SendSearchRequest();
    };
    app.dispatcher.hooks.link.ModuleSettingsReceived =
        [module = m_module.get()](const ModuleSettingsReport &r) { module->ModuleSettingsReceived(r); };
    app.setPageFactory(
        MatrixWindow::Network, [&app, text, module = m_module.get()](QWidget *parent) -> QWidget * {
            NetworkSettingsPage::Seams page;
            page.deviceLinkConnected = [&app] { return app.commandLinkOpen(); };
            page.requestModuleSettings = [&app] { return app.commands.RequestModuleSettings(); };
            page.sendModuleAtCommand = [&app](const QByteArray &command) {
                return app.commands.SendModuleAtCommand(command);
            };
            page.ctrlMode = [&app] { return int(app.store.userData.matrix_info.ctrl_mode); };
            page.languageText = text;
            return new NetworkSettingsPage(*module, page, parent);
        });
}

void MatrixNetwork::connectModule() {
    MatrixApp &app = *m_app;
    QObject::connect(m_module.get(), &NetworkModule::informationBox, [&app](const QString &message) {
        ShowLinkMessageBox(
            {LinkMessage::Icon::Information, app.store.language.text(u"String_AppNameMatrix"), message});
    });
    QObject::connect(m_module.get(), &NetworkModule::connectRequested, [&app] {
        app.gb_AutoConnectPending = false;
        if (ShellPage *switchPage = app.page(MatrixWindow::Switch))
            switchPage->Command(MatrixApp::CMD_CONNECT, -1);
    });
}
