// The Video Wall page's commands: its buttons, boxes and lists, and the context menu of a panel
// with the splicing and per-panel commands it carries out.
#include "matrix/video_wall_page.h"

#include "matrix/matrix_app.h"
#include "matrix/video_wall_seams.h"
#include "switcher/wall_canvas.h"

#include "platform/dialogs.h"
#include "switcher/control_groups.h"
#include "switcher/port_tables.h"
#include "switcher/wall_splicing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

namespace {
/// Ticks the OSD clock holds its time sync back after a menu command ("Screen Splicing": fewer).
constexpr int kBusyTicks = 10;
constexpr int kSpliceBusyTicks = 5;
constexpr int kSaveBusyTicks = 5;
constexpr int kLoadBusyTicks = 10;
constexpr int kAdjustLimit = 10;
constexpr int kSplicerAdjustLimit = 101;
constexpr int kPixelMax = 255;
} // namespace

void VideoWallPage::Command(int id, int) {
    onControl(id, ControlNotify::kClicked);
}

void VideoWallPage::onControl(int id, int code) {
    if (id >= LeftEdit && id < LeftEdit + 4) {
        if (code == ControlNotify::kEditChange)
            clampPixelBox(id);
        return;
    }
    switch (id) {
    case Build:
        askNewWall();
        break;
    case Read:
        m_wall.RequestWallConfig();
        break;
    case SaveLayout:
    case LoadLayout:
        m_app.ShowSaveLoadDialog(id == SaveLayout, SaveLoadKind::Scenario);
        break;
    case ModeA:
        ShowBezelPanel(BezelPixels);
        break;
    case ModeB:
        ShowBezelPanel(BezelMillimetres);
        break;
    case BezelSet:
        setBezel();
        break;
    case DeviceSet:
        setMatrixSize();
        break;
    case SaveCombo:
    case LoadCombo:
        if (code == ControlNotify::kSelEndOk)
            scenarioCombo(id);
        break;
    default:
        break;
    }
}

void VideoWallPage::askNewWall() {
    const QString question = QStringLiteral("%1\r\n\r\n%2").arg(
        text("Notification_ResetTVWall", "Want to set up a new Video Wall?"),
        text("Notification_ScrollMouse", "Tip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out"));
    if (Forms::MsgBox(question, Forms::MsgButtons::YesNo, Forms::MsgIcon::Exclamation, text("String_TVWall", "Video Wall"),
                      1, this) != Forms::MsgAnswer::Yes)
        return;
    const int available = std::min(bar(AvailableBar)->value(), m_app.tables.gi_OutputNum);
    m_wall.BuildNewWall(bar(RowsBar)->value(), bar(ColumnsBar)->value(), available);
    wallChanged();
}

void VideoWallPage::clampPixelBox(int id) {
    QLineEdit *box = edit(id);
    bool number = false;
    const int value = box->text().toInt(&number);
    if (number && (value < 0 || value > kPixelMax)) {
        box->setText(QString::number(kPixelMax));
        box->setCursorPosition(int(box->text().size()));
    }
}

void VideoWallPage::setBezel() {
    VideoWall &wall = m_wall.wall();
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return;
    const auto value = [this](int id) { return edit(id)->text().toInt(); };
    int left = 0, right = 0, top = 0, bottom = 0;
    if (m_bezelMode == BezelMillimetres) {
        const int outerWidth = value(OuterWidthEdit), innerWidth = value(OuterWidthEdit + 1);
        const int outerHeight = value(OuterWidthEdit + 2), innerHeight = value(OuterWidthEdit + 3);
        for (PanelRecord &p : wall.panels()) {
            if (p.spliced && p.anchorIndex == cursor->anchorIndex) {
                p.outerWidthMm = outerWidth;
                p.innerWidthMm = innerWidth;
                p.outerHeightMm = outerHeight;
                p.innerHeightMm = innerHeight;
            }
        }
        const QPoint pixels = BezelPixelsFromMm(cursor->outputFormat, outerWidth, innerWidth, outerHeight, innerHeight);
        left = right = pixels.x();
        top = bottom = pixels.y();
    } else {
        left = value(LeftEdit);
        right = value(LeftEdit + 1);
        top = value(LeftEdit + 2);
        bottom = value(LeftEdit + 3);
    }
    if (ApplyBezel(wall, left, right, top, bottom, splicer(), m_wall.sender()))
        m_wall.SendWallState();
    ShowPanelInfo();
    m_canvas->update();
}

void VideoWallPage::setMatrixSize() {
    const int outputs = combo(OutputsCombo)->currentIndex();
    const int inputs = combo(InputsCombo)->currentIndex();
    if (outputs < 0 || inputs < 0)
        return;
    m_app.commands.SendChainSetting(false, std::uint8_t(outputs + 1), std::uint8_t(inputs + 1));
}

void VideoWallPage::scenarioCombo(int id) {
    if (!m_app.state.gb_DeviceIdentified) {
        information(text("Notification_ConnectToMatrixFirst", "Device is not detected. Please connect to a VW device first"),
                    text("String_AppNameMatrix", "Matrix Switcher"));
        return;
    }
    const int n = combo(id)->currentIndex();
    if (n < 0)
        return;
    if (id == SaveCombo) {
        m_app.state.gi_OsdBusyTicks = kSaveBusyTicks;
        m_wall.SaveWallLayout(n);
    } else {
        m_app.state.gi_OsdBusyTicks = kLoadBusyTicks;
        m_wall.LoadWallLayout(n);
    }
}

// ---- context menu ---------------------------------------------------------------------------------

WallMenuContext VideoWallPage::menuContext(const PanelRecord &panel) const {
    WallMenuContext c;
    c.inputs = m_app.tables.gi_InputNum;
    c.outputs = m_app.tables.gi_OutputNum;
    c.splicer = splicer();
    c.selectedCount = m_wall.wall().selectedCount();
    if (const OutputPortRecord *r = m_app.tables.output(panel.outputPort)) {
        c.boardModel = r->boardModel;
        c.timingText = r->timing.text();
    }
    return c;
}

std::vector<WallMenuEntry> VideoWallPage::MenuFor(int index) const {
    const VideoWall &wall = m_wall.wall();
    if (index < 0 || index >= wall.panelCount())
        return {};
    const PanelRecord &panel = wall.panels()[std::size_t(index)];
    return BuildWallMenu(panel, menuContext(panel), words());
}

void VideoWallPage::showContextMenu(int index, QPoint global) {
    hideTip();
    ShowPanelInfo();
    const VideoWall &wall = m_wall.wall();
    if (index < 0 || index >= wall.panelCount() || !wall.panels()[std::size_t(index)].active)
        return;
    delete m_menu;
    m_menu = new QMenu(this);
    const auto addItem = [this](QMenu *into, const WallMenuItem &item) {
        QAction *a = into->addAction(item.text);
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        a->setEnabled(item.enabled);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { MenuCommand(id); });
    };
    for (const WallMenuEntry &e : MenuFor(index)) {
        switch (e.kind) {
        case WallMenuEntry::Separator:
            m_menu->addSeparator();
            break;
        case WallMenuEntry::Item:
            addItem(m_menu, e.item);
            break;
        case WallMenuEntry::Submenu: {
            QMenu *sub = m_menu->addMenu(e.submenu.title);
            for (const WallMenuItem &i : e.submenu.items)
                addItem(sub, i);
            break;
        }
        }
    }
    m_menu->popup(global);
}

void VideoWallPage::MenuCommand(int id) {
    using namespace WallMenuId;
    VideoWall &wall = m_wall.wall();
    const WallSender send = m_wall.sender();
    m_app.state.gi_OsdBusyTicks = id == kSplice ? kSpliceBusyTicks : kBusyTicks;
    const QString wallCaption = text("String_TVWall", "Video Wall");
    const QString programCaption = text("String_AppNameMatrix", "Matrix Switcher");
    switch (id) {
    case kSplice: {
        WallWords w{text("String_Screen", "Screen"), text("String_Output", "Output"), text("String_Input", "Input")};
        const SpliceResult result = DoScreenSplice(wall, m_app.state.gb_DeviceIdentified, send, w);
        if (result == SpliceResult::Unsupported)
            information(text("Notification_ScreenStichingNotSupport", "Selected output ports do not support Screen Splicing"),
                        programCaption);
        else if (result == SpliceResult::NotIdentified)
            information(text("Notification_ConnectToMatrixFirst",
                             "Device is not detected. Please connect to a VW device first"),
                        programCaption);
        if (result == SpliceResult::Spliced) {
            wall.ClearWallSelection();
            m_wall.SendWallState();
        }
        break;
    }
    case kCancel:
        if (CancelSplicedScreen(wall, send)) {
            wall.ClearWallMarks();
            m_wall.SendWallState();
        }
        break;
    case kDetach: {
        const DetachResult result =
            ToggleDetachPanel(wall, send, [this](int output) { return m_wall.boardModelOf(output); });
        if (result == DetachResult::NotSpliced)
            break;
        wall.ClearWallMarks();
        if (result == DetachResult::Dissolved) {
            const QString exiting = text("Notification_Auto_Exit_TVWall",
                                         "Exiting Video Wall, as long as all the outputs are not in Splicing mode");
            Forms::MsgBox(exiting, Forms::MsgButtons::Ok, Forms::MsgIcon::Exclamation, exiting, 1, this);
        }
        m_wall.SendWallState();
        break;
    }
    case kSyncLock:
        if (SetGroupSyncLock(wall, send))
            m_wall.SendWallState();
        break;
    default:
        if (CursorOutputUsedElsewhere(wall)) {
            information(text("Notification_PortUsedInTVWall",
                             "Current port is used in Video Wall Mode, the settings cannot be changed"),
                        wallCaption);
            return;
        }
        panelCommand(id);
        break;
    }
    ShowPanelInfo();
    m_canvas->update();
}

void VideoWallPage::panelCommand(int id) {
    using namespace WallMenuId;
    VideoWall &wall = m_wall.wall();
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return;
    const WallSender send = m_wall.sender();
    PortTables &tables = m_app.tables;
    const int output = cursor->outputPort;
    const auto storeMirror = [&tables](int o, int value) {
        if (OutputPortRecord *r = tables.output(o))
            r->mirror = value;
    };
    const auto storeType = [&tables](int o, int type) {
        if (OutputPortRecord *r = tables.output(o))
            r->boardType = type;
    };
    if (id >= kInputBase && id < kInputBase + tables.gi_InputNum) {
        m_wall.RouteInputToWallScreen(output, id - kInputBase);
        return; // the route sends the wall state itself
    }
    const int adjustLimit = splicer() ? kSplicerAdjustLimit : kAdjustLimit;
    if (id >= kOutputBase && id < kOutputBase + tables.gi_OutputNum) {
        const int o = id - kOutputBase;
        SelectPanelOutput(wall, o, {m_wall.boardModelOf(o), m_wall.defaultsOf(o)}, storeType, send);
    } else if (id >= kTypeBase && id < kTypeBase + BoardType::kCount) {
        // Only the types the panel's menu offers: never on a spliced or pass-through panel.
        const std::vector<WallMenuEntry> menu = MenuFor(cursor->index);
        const WallMenuItem *offered = FindWallMenuItem(menu, id);
        if (!offered || !offered->enabled)
            return;
        const bool uhd = BoardType::IsUhd(cursor->outputType);
        const int type = uhd ? BoardType::kUhdHdmi + (id - kTypeBase) : id - kTypeBase;
        wall.SetPanelOutputType(output, type);
        storeType(output, type);
        send.portType(output, type, true);
    } else if (id >= kMirrorBase && id <= kMirrorBase + 3) {
        ApplyMirror(wall, id - kMirrorBase, true, [this](int o) { return m_wall.boardModelOf(o); }, storeMirror, send);
    } else if (id >= kPanelMirrorBase && id <= kPanelMirrorBase + 3) {
        ApplyMirror(wall, id - kPanelMirrorBase, false, {}, storeMirror, send);
    } else if (id == kTestPatternBase || id == kTestPatternBase + 1) {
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
        return;
    }
    if (CursorPanel(wall) && CursorPanel(wall)->spliced)
        m_wall.SendWallState();
}
