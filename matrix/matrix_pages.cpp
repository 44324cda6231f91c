#include "matrix/matrix_pages.h"

#include "switcher/device/matrix_state.h"
#include "switcher/toolkit/gui_resources.h"

namespace {

std::vector<PageDescriptor> Descriptors() {
    using namespace MatrixWindow;
    std::vector<PageDescriptor> d(Count);
    d[Main] = TitledPage("String_AppNameMatrix", 1920, 1080);
    d[Cec] = TitledPage("String_CEC_Control", 1920, 1080);
    d[Osd] = TitledPage("String_OSD_CTRL", 1920, 1080);
    d[PortInfo] = FixedPage("GUI-CTRL-UI", 1080, 600);
    d[PortPanel] = FixedPage("GUI_SUB_WIN", 0, 0);
    d[Crosspoint] = TitledPage("String_MatrixSwitch", 0, 0, 1);
    d[Switch] = TitledPage("String_MatrixSwitch", 1920, 1080);
    d[AdvancedSwitching] = TitledPage("String_Advanced_Switch", 1920, 1080);
    d[Picture] = TitledPage("String_PictureQuality", 1920, 1080);
    d[Debug] = TitledPage("String_Debug", 480, 555);
    d[Edid] = FixedPage("EDID", 620, 580);
    d[Wall] = TitledPage("String_TVWall", 1920, 1080);
    d[Firmware] = TitledPage("String_SettingUART", 1920, 1080);
    d[Network] = TitledPage("String_SettingNetwork", 1920, 1080);
    d[Signal] = TitledPage("String_SettingSignal", 1920, 1080);
    return d;
}

std::vector<WindowClass> Classes(const std::function<WindowFactory(int)> &makePage) {
    using namespace MatrixWindow;
    std::vector<WindowClass> classes;
    const auto add = [&](int descriptor, int brush) {
        classes.push_back({descriptor, brush, descriptor == Main ? WindowFactory() : makePage(descriptor)});
    };
    add(Main, kPageBrush);
    add(Cec, kPageBrush);
    add(Osd, kPageBrush);
    add(PortPanel, kPageBrush);
    add(PortInfo, kPageBrush);
    add(Crosspoint, kSwitchBrush);
    add(Switch, kSwitchBrush);
    add(Picture, kPageBrush);
    add(Debug, kPageBrush);
    add(Edid, kPageBrush);
    add(Wall, kPageBrush);
    add(Firmware, kPageBrush);
    add(Network, kPageBrush);
    add(Signal, kPageBrush);
    add(AdvancedSwitching, kPageBrush);
    return classes;
}

std::vector<TabPage> TabPages(const MatrixState &state) {
    using namespace MatrixWindow;
    const MatrixState *s = &state;
    const auto identified = [s] { return s->gi_ModelIndex >= 0; };
    const auto always = [](bool) { return true; };
    const auto ifIdentified = [identified](bool) { return identified(); };
    const auto advancedOnly = [identified](bool advanced) { return identified() && advanced; };
    return {
        {Switch, always},
        {Cec, [identified, s](bool) { return identified() && s->gb_Matrix4x4; }},
        {Signal, ifIdentified},
        {Picture, ifIdentified},
        {Wall, ifIdentified},
        {Network, always},
        {Firmware, advancedOnly},
        {Debug, advancedOnly},
    };
}

} // namespace

ShellProgram MatrixShellProgram(const MatrixState &state,
                                std::function<WindowFactory(int descriptor)> makePage) {
    using namespace MatrixWindow;
    ShellProgram program;
    program.appNameKey = QStringLiteral("String_AppNameMatrix");
    program.descriptors = Descriptors();
    program.classes = Classes(makePage);
    program.tabPages = TabPages(state);
    program.languagePage = MatrixTab::Switch;
    program.followerDescriptor = Debug;
    program.destroyOrder = {
        Cec, Osd, Picture, Debug, Edid, Wall, Firmware, Network, Signal, AdvancedSwitching, Switch, PortInfo};
    program.buildOrder = {{Cec},
                          {Osd},
                          {Picture},
                          {Debug},
                          {Wall},
                          {Firmware},
                          {Network},
                          {Signal},
                          {Switch},
                          {AdvancedSwitching},
                          {PortInfo, Switch}};
    // Built with the window: the Switch page (the page build re-applies its port panel's layout
    // mode).  Right after its first paint, before the link opens: the Network Settings page and
    // the string-debug console, which follow the network module and the links' traffic from then on.
    // The port information window with its port buttons waits inside the Switch page until a
    // layout of port buttons shows it (SwitchingContext::ApplyLayoutMode).
    // The CEC Control page scrolls its rows itself, its vertical bar always on.
    program.clientSizedDescriptors = {Cec};
    program.builtOnDemand = {Cec, Osd, Picture, Wall, Firmware, Signal, AdvancedSwitching, PortInfo};
    program.builtAfterFirstPaint = {Network, Debug};
    // Replies reach these only through the state (the CEC auto-power state, the board version, the
    // boards the Picture Settings page adjusts, the wall and the scenario count the Video Wall page
    // draws, the Signal Settings page's rows, the port records the port buttons draw) or answer
    // what the page itself asked (the LCM text, picture values, an opened Picture Settings tab's
    // input source): they wait for their tab or a call.
    program.filledFromState = {Cec, Picture, Wall, Firmware, Signal, AdvancedSwitching, PortInfo};
    program.advancedModeOrder = {Osd, Cec, Network, Signal, Wall, AdvancedSwitching};
    program.textRefreshOrder = {
        Osd, Cec, Picture, Debug, Wall, Network, Signal, Switch, Firmware, PortInfo, AdvancedSwitching, Edid};
    return program;
}

std::optional<int> ArrowCommand(int base, int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return base;
    case Qt::Key_Up:
        return base + 1;
    case Qt::Key_Right:
        return base + 2;
    case Qt::Key_Down:
        return base + 3;
    default:
        return std::nullopt;
    }
}
