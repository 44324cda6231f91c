#include "videowall/videowall_pages.h"

#include "videowall/videowall_state.h"

#include "switcher/toolkit/gui_resources.h"

namespace {

std::vector<PageDescriptor> Descriptors() {
    using namespace VideoWallWindow;
    std::vector<PageDescriptor> d(Count);
    d[Main] = TitledPage("String_AppName", 1920, 1080);
    d[Osd] = TitledPage("String_OSD_CTRL", 1920, 1080);
    d[PortPanel] = FixedPage("GUI_SUB_WIN", 0, 0);
    d[PortInfo] = FixedPage("GUI-CTRL-UI", 1080, 600);
    d[Switch] = TitledPage("String_MatrixSwitch", 1920, 1080);
    d[Picture] = TitledPage("String_PictureQuality", 1920, 1080);
    d[Debug] = TitledPage("String_Debug", 480, 555);
    d[Edid] = FixedPage("EDID", 620, 580);
    d[ChainMode] = TitledPage("String_VW_CHAIN_TOP", 540, 500);
    d[Wall] = TitledPage("String_TVWall", 1920, 1080);
    d[Uart] = TitledPage("String_SettingUART", 1920, 1080);
    d[Network] = TitledPage("String_SettingNetwork", 1920, 1080);
    d[Settings] = TitledPage("String_SettingSignal", 1920, 1080);
    return d;
}

std::vector<WindowClass> Classes(const std::function<WindowFactory(int)> &makePage) {
    using namespace VideoWallWindow;
    std::vector<WindowClass> classes;
    for (int descriptor = Main; descriptor < Count; ++descriptor) {
        const int brush = descriptor == Switch ? kSwitchBrush : kPageBrush;
        classes.push_back({descriptor, brush, descriptor == Main ? WindowFactory() : makePage(descriptor)});
    }
    return classes;
}

std::vector<TabPage> TabPages(const VideoWallState &state) {
    using namespace VideoWallWindow;
    const VideoWallState *s = &state;
    // Settings, Picture Settings and Video Wall come with a detected model; Network Settings and
    // UART Settings only in advanced mode, which shows all six.
    const auto withModel = [s](bool advanced) { return advanced || s->gi_ModelIndex >= 0; };
    const auto advancedOnly = [](bool advanced) { return advanced; };
    return {
        {Switch, [](bool) { return true; }},
        {Settings, withModel},
        {Picture, withModel},
        {Wall, withModel},
        {Network, advancedOnly},
        {Uart, advancedOnly},
    };
}

} // namespace

bool IsTopLevelWindow(int descriptor) {
    using namespace VideoWallWindow;
    return descriptor == Debug || descriptor == Edid || descriptor == ChainMode;
}

ShellProgram VideoWallShellProgram(const VideoWallState &state,
                                   std::function<WindowFactory(int descriptor)> makePage) {
    using namespace VideoWallWindow;
    ShellProgram program;
    program.appNameKey = QStringLiteral("String_AppName");
    program.descriptors = Descriptors();
    program.classes = Classes(makePage);
    program.tabPages = TabPages(state);
    program.languagePage = VideoWallTab::Switch;
    program.followerDescriptor = Debug;
    program.followerShowsInAdvancedMode = true;
    program.clientSizedDescriptors = {Switch};
    program.windowFitsPages = true;
    program.destroyOrder = {
        Osd, Picture, Debug, Edid, ChainMode, Wall, Uart, Network, Settings, Switch, PortInfo};
    // The port information window inside the Switch page is made by the port panel when a layout
    // mode first shows it (VideoWallPortPanel::ApplyLayoutMode).
    program.buildOrder = {{Osd}, {Picture}, {Debug}, {Wall}, {Uart}, {Network}, {Settings}, {Switch}};
    // Built with the window: the Switch page (the page build re-applies its port panel's layout
    // mode).  The Network Settings page follows the network module from the auto-connect on, so it
    // is made right after the first paint, before the auto-connect.  The string-debug console is
    // built before the first traffic it logs (VideoWallToolPages); the others take what they show
    // from the program's state (the Video Wall page from the wall that outlives it) when they are
    // made.
    program.builtOnDemand = {Osd, Picture, Debug, Wall, Uart, Settings};
    program.builtAfterFirstPaint = {Network};
    // Replies reach these only through the state (the port tables and the chain's units the
    // Settings and Picture Settings pages draw, the wall and the layout count the Video Wall page
    // draws, the link state the UART page shows) or answer what the page itself asked: they wait
    // for their tab or a call.  The OSD page's clock sends the time sync from its making on: the
    // replies build it.
    program.filledFromState = {Picture, Wall, Uart, Settings};
    program.advancedModeOrder = {Osd, Network, Settings};
    program.textRefreshOrder = {
        Osd, Picture, Debug, Wall, Network, Settings, Switch, Uart, PortInfo, Edid, ChainMode};
    return program;
}
