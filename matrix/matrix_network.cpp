/*
 * Joins the network module to the program: the device search, the found-device lists, the Network
 * Settings page and the endpoint of the network link. A connect request from the module becomes
 * the Switch page's connect command, and before the network link opens, SelectDeviceEndpoint gives
 * the links the address of the selected device. install must run first, as the other steps use the
 * app pointer and the module it sets. The callbacks hold plain pointers and references, so the app
 * and this object must both outlive their use.
 */
#include "matrix/matrix_network.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/switching_context.h"

#include "switcher/link/link_message_box.h"
#include "switcher/network/device_list_binding.h"
#include "switcher/network/network_settings_page.h"

#include <QTreeWidget>

namespace {

constexpr int kSwitchPageListWidth = 560;

} // namespace

MatrixNetwork::~MatrixNetwork() = default;

// Null before install has run, while the window does not exist, and when another kind of page
// stands under the descriptor, since qobject_cast checks the class.
NetworkSettingsPage *MatrixNetwork::page() const {
    return m_app ? qobject_cast<NetworkSettingsPage *>(m_app->window(MatrixWindow::Network)) : nullptr;
}

void MatrixNetwork::install(MatrixApp &app) {
    m_app = &app;
    NetworkModule::Seams seams;
    seams.isSwitchPageCurrent = [&app] {
        // Can be asked before the main window is made, and the answer is then false.
        return app.mainWindow && app.mainWindow->IsCurrentTabPage(app.window(MatrixWindow::Switch));
    };
    seams.languageText = [&app](const QString &key, const QString &) { return app.store.language.text(key); };
    seams.messageBox = ShowLinkMessageBox;
    seams.trafficLogged = [&app](TrafficSide side, const QString &text) {
        CallHook(app.pageHooks.AppendDebugLog, side, text);
    };
    m_module = std::make_unique<NetworkModule>(app.store.userData, seams);
    NetworkModule *module = m_module.get();

    app.discovery.ClearDeviceList = [module] { module->ResetDeviceList(); };
    // A search connects to the last connected device while the start-up's auto-connect is pending.
    app.discovery.StartDeviceSearch = [module, &app] {
        // The flag is copied at each search. connectModule clears the app's flag at the first
        // connect request, so a search started here afterwards does not connect by itself.
        module->setAutoConnectPending(app.gb_AutoConnectPending);
        module->SendSearchRequest();
    };
    app.dispatcher.hooks.link.ModuleSettingsReceived = [module](const ModuleSettingsReport &report) {
        module->ModuleSettingsReceived(report);
    };
    // The network link connects to the device selected in the found-device list, with the socket
    // profile checked on the Network Settings page when it opens, unless the user typed an address
    // on the Switch page.
    app.discovery.SelectDeviceEndpoint = [this] {
        // A typed address leaves the links' endpoint untouched; a selection in the list would
        // otherwise overwrite it.
        if (m_app->switching && m_app->switching->gb_ManualAddress)
            return true;
        NetworkSettingsPage *settings = page();
        NetworkEndpoint endpoint;
        if (!settings || !settings->GetSelectedDeviceEndpoint(endpoint))
            return false;
        // Set before true is returned, since the link opens right after this answer. Without a
        // page or a selected device the old endpoint stays and false stops the opening.
        m_app->links.setNetworkEndpoint(endpoint);
        return true;
    };
    installSwitchPageList();
    installNetworkPage();
    connectModule();
}

// The Switch page's device list shows the module's Switch page list.
void MatrixNetwork::installSwitchPageList() {
    if (!m_app->switching)
        return;
    SwitchingSeams &seams = m_app->switching->seams;
    NetworkModule *module = m_module.get();
    MatrixApp *app = m_app;
    seams.SetupListView = [module, app](QTreeWidget *list) {
        const DeviceListBinding::Text text = [app](const QString &key, const QString &) {
            return app->store.language.text(key);
        };
        // The list may be set up more than once. The binding is a direct child of the list, so
        // finding it means only its texts need renewing; a second Bind would attach a second
        // binding to the same list.
        if (auto *bound = list->findChild<DeviceListBinding *>(QString(), Qt::FindDirectChildrenOnly)) {
            bound->SetupListView(text);
            return;
        }
        DeviceListBinding::Bind(list, *module, NetworkModule::kSwitchPageSlot, kSwitchPageListWidth, text)
            ->rowActivated = [module](int row) { module->SelectDevice(row); };
    };
    seams.ResetDeviceList = [module] { module->ResetDeviceList(); };
    seams.SelectDevice = [module](int row, bool) { module->SelectDevice(row); };
}

void MatrixNetwork::installNetworkPage() {
    MatrixApp &app = *m_app;
    // Has to be set before WinMain makes the window. The maker runs again whenever the pages are
    // rebuilt, while the module stays the same, so what the module holds outlasts each page.
    app.setPageFactory(MatrixWindow::Network, [&app, module = m_module.get()](QWidget *parent) -> QWidget * {
        NetworkSettingsPage::Seams page;
        page.deviceLinkConnected = [&app] { return app.commandLinkOpen(); };
        page.requestModuleSettings = [&app] { return app.commands.RequestModuleSettings(); };
        page.sendModuleAtCommand = [&app](const QByteArray &command) {
            return app.commands.SendModuleAtCommand(command);
        };
        page.ctrlMode = [&app] { return int(app.store.userData.matrix_info.ctrl_mode); };
        page.languageText = [&app](const QString &key, const QString &) {
            return app.store.language.text(key);
        };
        page.clock = app.program.clock;
        return new NetworkSettingsPage(*module, page, parent);
    });
}

void MatrixNetwork::connectModule() {
    MatrixApp &app = *m_app;
    // These connections have no receiver object and last until the module is destroyed, so the app
    // they refer to must live at least as long.
    QObject::connect(m_module.get(), &NetworkModule::informationBox, [&app](const QString &message) {
        ShowLinkMessageBox(
            {LinkMessage::Icon::Information, app.store.language.text(u"String_AppNameMatrix"), message});
    });
    QObject::connect(m_module.get(), &NetworkModule::connectRequested, [&app] {
        // Cleared before the connect command goes out, so that the start-up's auto-connect happens
        // once.
        app.gb_AutoConnectPending = false;
        if (ShellPage *switchPage = app.page(MatrixWindow::Switch))
            switchPage->Command(MatrixApp::CMD_CONNECT, -1);
    });
}
