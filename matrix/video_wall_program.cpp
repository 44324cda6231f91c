// What the matrix program gives its Video Wall page: its language, flags, menus and the commands
// behind a panel's menu items.
#include "matrix/video_wall_seams.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"

#include "switcher/device/port_tables.h"
#include "switcher/wall/save_load_dialog.h"

namespace {
// Exclusive limits for the position items: values 0 to 9 here, 0 to 100 on a splicer.
constexpr int kAdjustLimit = 10;
constexpr int kSplicerAdjustLimit = 101;
} // namespace

// Without a lookup hook the English text is used, so the page has words even before a language is
// available.
QString MatrixVideoWall::text(const char *key, const char *english) const {
    const auto &lookup = m_app.dispatcher.hooks.mainWindow.LanguageText;
    return lookup ? lookup(QString::fromLatin1(key), QString::fromUtf8(english)) : QString::fromUtf8(english);
}

// The function inside holds this object's pointer, so the words must not be kept longer than the
// object.
WallMenuWords MatrixVideoWall::words() const {
    return {[this](const char *key, const char *english) { return text(key, english); }};
}

WallPageHooks &MatrixVideoWall::hooks() {
    return m_app.dispatcher.hooks.wallPage;
}

bool MatrixVideoWall::splicer() const {
    return m_app.state.smallMatrix;
}

// False as long as there is no main window.
bool MatrixVideoWall::advancedMode() const {
    return m_app.mainWindow && m_app.mainWindow->advancedMode();
}

bool MatrixVideoWall::deviceSettingsShown(bool advanced) const {
    return advanced && !splicer();
}

int MatrixVideoWall::outputCount() const {
    return m_app.tables.gi_OutputNum;
}

bool MatrixVideoWall::deviceAnswered() const {
    return m_app.state.gb_DeviceIdentified;
}

void MatrixVideoWall::setOsdBusyTicks(int ticks) {
    m_app.state.gi_OsdBusyTicks = ticks;
}

// The retry is wrapped for the Wall page before it is handed on, and is moved because the caller
// gives it up.
bool MatrixVideoWall::routesMayGo(std::function<void()> again) {
    return m_app.RoutesMayGo(m_app.OnPage(MatrixWindow::Wall, std::move(again)));
}

QString MatrixVideoWall::programCaption() const {
    return text("String_AppNameMatrix", "Matrix Switcher");
}

QPoint MatrixVideoWall::bezelFromMm(
    int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight) const {
    return BezelPixelsFromMm(format, outerWidth, innerWidth, outerHeight, innerHeight);
}

// Collected anew for each menu and tip, so both follow the present port counts and selection. An
// output without a record leaves board model and timing text at their defaults.
WallMenuContext MatrixVideoWall::menuContext(const PanelRecord &panel) const {
    WallMenuContext c;
    c.inputs = m_app.tables.gi_InputNum;
    c.outputs = m_app.tables.gi_OutputNum;
    c.splicer = splicer();
    c.selectedCount = m_wall.selectedCount();
    if (const OutputPortRecord *r = m_app.tables.output(panel.outputPort)) {
        c.boardModel = r->boardModel;
        c.timingText = r->timing.text();
    }
    return c;
}

std::vector<WallMenuEntry> MatrixVideoWall::menuFor(const PanelRecord &panel) const {
    return BuildWallMenu(panel, menuContext(panel), words());
}

QString MatrixVideoWall::tipFor(const PanelRecord &panel) const {
    return WallPanelTip(panel, menuContext(panel), words());
}

std::array<WallPageProgram::Label, 2> MatrixVideoWall::deviceListLabels() const {
    // The order must match the arguments of deviceSetting: inputs first, outputs second.
    return {{{"String_Matrix_Size_N", "Inputs"}, {"String_Matrix_Size_M", "Outputs"}}};
}

// The command takes the outputs before the inputs and counts from 1, while the lists count from 0:
// inputs entry 2 with outputs entry 3 is sent as 4, 3.
void MatrixVideoWall::deviceSetting(int inputsList, int outputsList) {
    m_app.commands.SendChainSetting(false, std::uint8_t(outputsList + 1), std::uint8_t(inputsList + 1));
}

QString MatrixVideoWall::layoutName(int k) const {
    return GetSaveLoadItemName(m_app.store, k, SaveLoadKind::Scenario);
}

int MatrixVideoWall::layoutCount() const {
    return m_app.state.giDeviceScenarioCount;
}

void MatrixVideoWall::layoutButton(bool save) {
    m_app.ShowSaveLoadDialog(save, SaveLoadKind::Scenario);
}

void MatrixVideoWall::layoutChosen(bool save, int n) {
    if (save)
        SaveWallLayout(n);
    else
        LoadWallLayout(n);
}

// Finds the command by the id's range and takes the offset from the range's base as its value. The
// first range that fits wins, so ranges must not overlap for the largest port counts.
void MatrixVideoWall::panelCommand(int id) {
    using namespace WallMenuId;
    VideoWall &wall = m_wall;
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return;
    const WallSender send = sender();
    PortTables &tables = m_app.tables;
    const int output = cursor->outputPort;
    // Handed to ApplyMirror so that the port table takes the same value as the wall; an output
    // without a record is skipped.
    const auto storeMirror = [&tables](int o, int value) {
        if (OutputPortRecord *r = tables.output(o))
            r->mirror = value;
    };
    const auto storeType = [&tables](int o, int type) {
        if (OutputPortRecord *r = tables.output(o))
            r->boardType = type;
    };
    // The input is the offset, counted from 0: kInputBase + 3 routes input 3. The upper end
    // follows the device's input count.
    if (id >= kInputBase && id < kInputBase + tables.gi_InputNum) {
        RouteInputToWallScreen(output, id - kInputBase);
        return; // the route sends the wall state itself
    }
    const int adjustLimit = splicer() ? kSplicerAdjustLimit : kAdjustLimit;
    if (id >= kOutputBase && id < kOutputBase + tables.gi_OutputNum) {
        const int o = id - kOutputBase;
        SelectPanelOutput(wall, o, {boardModelOf(o), defaultsOf(o)}, storeType, send);
    } else if (id >= kTypeBase && id < kTypeBase + BoardType::kCount) {
        // Only the types the panel's menu offers: never on a spliced or pass-through panel.
        const std::vector<WallMenuEntry> menu = menuFor(*cursor);
        // The menu is built again from the panel's present state, because the id may come from a
        // menu opened earlier or from a direct call.
        const WallMenuItem *offered = FindWallMenuItem(menu, id);
        if (!offered || !offered->enabled)
            return;
        // The same menu ids serve both families of types. Offset 1 means type 1 on an ordinary
        // output and kUhdHdmi + 1 on a UHD one, judged by the panel's current type.
        const bool uhd = BoardType::IsUhd(cursor->outputType);
        const int type = uhd ? BoardType::kUhdHdmi + (id - kTypeBase) : id - kTypeBase;
        // Wall, port table and device take the type together; leaving one out would let them
        // disagree.
        wall.SetPanelOutputType(output, type);
        storeType(output, type);
        send.portType(output, type, true);
    } else if (id >= kMirrorBase && id <= kMirrorBase + 3) {
        // Offsets 0 to 3 are the mirror values. This range passes true and a board model lookup,
        // the next one false and an empty function, so ApplyMirror must not rely on the lookup
        // there.
        ApplyMirror(
            wall, id - kMirrorBase, true, [this](int o) { return boardModelOf(o); }, storeMirror, send);
    } else if (id >= kPanelMirrorBase && id <= kPanelMirrorBase + 3) {
        ApplyMirror(wall, id - kPanelMirrorBase, false, {}, storeMirror, send);
    } else if (id == kTestPatternBase || id == kTestPatternBase + 1) {
        // A spliced panel takes no test pattern; nothing is stored or sent.
        if (cursor->spliced)
            return;
        cursor->testPattern = id - kTestPatternBase;
        if (OutputPortRecord *r = tables.output(output))
            r->testPattern = cursor->testPattern;
        send.testPattern(output, cursor->testPattern);
    } else if (id >= kHorizontalBase && id < kHorizontalBase + adjustLimit) {
        ApplyAdjust(wall, true, id - kHorizontalBase, splicer(), send);
    } else if (id >= kVerticalBase && id < kVerticalBase + adjustLimit) {
        ApplyAdjust(wall, false, id - kVerticalBase, splicer(), send);
    } else {
        // An unknown id leaves before the wall state is sent.
        return;
    }
    // The cursor panel is looked up afresh, since the operations above work on the wall itself.
    // Only a spliced panel's change concerns the wall state; a single panel's command has already
    // been sent.
    if (CursorPanel(wall) && CursorPanel(wall)->spliced)
        SendWallState();
}
