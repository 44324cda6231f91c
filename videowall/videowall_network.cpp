/*
 * Joins the shared NetworkModule to this program. Installation sets the module's rules and request
 * policy, registers the page maker and connects the module's signals. Requests from the page
 * travel over app.links, and settings relayed by a unit come back through a reply hook into the
 * module. Before the network link opens, the endpoint of the selected device is handed to the
 * links.
 */
#include "videowall/videowall_network.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_pages.h"

#include "switcher/link/link_message_box.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_settings_page.h"

namespace {

NetworkModule::Rules VideoWallModuleRules() {
    NetworkModule::Rules rules;
    rules.autoConnect = NetworkModule::Rules::AutoConnect::FirstFound;
    rules.reports = NetworkModule::Rules::Reports::UntilPageCloses;
    rules.okWord = NetworkModule::Rules::OkWord::Ok;
    return rules;
}

QWidget *MakeNetworkPage(VideoWallApp &app, QWidget *parent) {
    NetworkSettingsPage::Seams seams;
    // An open link is not enough: the page counts as connected only once the device has also
    // answered. The lambdas hold app by reference, so app must outlive the page.
    seams.deviceLinkConnected = [&app] { return app.commandLinkOpen() && app.state.gb_DeviceAnswered; };
    seams.requestModuleSettings = [&app] {
        return app.links.SendCommand(VideoWallCommands::RequestModuleSettings());
    };
    seams.sendModuleAtCommand = [&app](const QByteArray &text) {
        return app.links.SendCommand(VideoWallCommands::ModuleAtCommand(text));
    };
    seams.ctrlMode = [&app] { return app.store.settings.ctrl_mode; };
    seams.languageText = [&app](const QString &key, const QString &english) {
        return VideoWallFrameworkText(app, key, english);
    };
    seams.layoutFollowsMode = true;
    seams.clock = app.program.clock;
    return new NetworkSettingsPage(*app.network, seams, parent);
}

} // namespace

QString VideoWallFrameworkText(const VideoWallApp &app, const QString &key, const QString &english) {
    if (key == u"String_AppNameMatrix")
        return app.store.language.text(u"String_AppName");
    return app.languageText(key, english);
}

void InstallVideoWallNetwork(VideoWallApp &app) {
    NetworkModule &module = *app.network;
    module.setRules(VideoWallModuleRules());
    module.setRequestPolicy(kVideoWallModulePolicy);
    PlugVideoWallNetworkInto(app, app.dispatcher.pages);
    app.setPageFactory(VideoWallWindow::Network,
                       [&app](QWidget *parent) { return MakeNetworkPage(app, parent); });
    // Neither connection names a receiver object, so both last as long as the module. Installing
    // twice would show each message twice.
    QObject::connect(&module, &NetworkModule::informationBox, [&app](const QString &message) {
        ShowLinkMessageBox(
            {LinkMessage::Icon::Information, app.store.language.text(u"String_AppName"), message});
    });
    // The auto-connect found and read the first device: the Switch page connects to it.
    QObject::connect(&module, &NetworkModule::connectRequested, [&app] {
        // Cleared before the command is sent, and also when there is no Switch page to receive it.
        app.gb_AutoConnectPending = false;
        if (ShellPage *switchPage = app.page(VideoWallWindow::Switch))
            switchPage->Command(VideoWallApp::CMD_CONNECT, -1);
    });
}

void PlugVideoWallNetworkInto(VideoWallApp &app, VideoWallReplyHooks &hooks) {
    // The hook keeps the module's pointer, not app, so it must be plugged in again if app.network
    // is ever replaced.
    hooks.ParseRelayedModuleSettings = [module = app.network.get()](const QByteArray &data) {
        module->ModuleSettingsReceived(ParseModuleSettingsReport(data));
    };
}

NetworkSettingsPage *VideoWallNetworkPage(const VideoWallApp &app) {
    // The cast gives null both for a missing window and for one of another type.
    return qobject_cast<NetworkSettingsPage *>(app.window(VideoWallWindow::Network));
}

bool PrepareVideoWallEndpoint(VideoWallApp &app) {
    const NetworkSettingsPage *page = VideoWallNetworkPage(app);
    const NetworkModule &module = *app.network;
    // While the page does not exist, profile 0 is used.
    const std::optional<NetworkEndpoint> found =
        module.SelectedDeviceEndpoint(module.slotInUse(), page ? page->GetCheckedNetworkRadio() : 0);
    if (found)
        app.links.setNetworkEndpoint(*found);
    return true;
}
