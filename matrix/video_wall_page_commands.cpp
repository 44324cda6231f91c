// The Video Wall page's commands: its buttons, boxes and lists, and the context menu of a panel
// with the splicing and per-panel commands it carries out.
#include "matrix/video_wall_page.h"

#include "matrix/wall_page_program.h"
#include "switcher/wall/wall_canvas.h"

#include "platform/dialogs.h"
#include "switcher/device/port_tables.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/wall/wall_splicing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSlider>

namespace {
/// Ticks the OSD clock holds its time sync back after a menu command ("Screen Splicing": fewer).
constexpr int kBusyTicks = 10;
constexpr int kSpliceBusyTicks = 5;
constexpr int kSaveBusyTicks = 5;
constexpr int kLoadBusyTicks = 10;
// Serves clampPixelBox both as the highest value a pixel box accepts and as the value put in place
// of one out of range.
constexpr int kPixelMax = 255;
} // namespace

// Lets code outside the page press a control by id: the id runs through the same path as a user's
// click, and the second argument is not used.
void VideoWallPage::Command(int id, int) {
    onControl(id, ControlNotify::kClicked);
}

// Takes the notifications of all five control groups, which buildControls points here, and the ids
// passed to Command.
void VideoWallPage::onControl(int id, int code) {
    // Ids 5040 to 5043, the pixel boxes. The millimetre boxes from 5044 on match no case below, so
    // what is typed there goes unchecked until setBezel reads it.
    if (id >= LeftEdit && id < LeftEdit + 4) {
        if (code == ControlNotify::kEditChange)
            clampPixelBox(id);
        return;
    }
    // A program whose buttonBusyTicks is 0 leaves the OSD counter as it stands. Read and the
    // device "Set" do not touch the counter here.
    if ((id == Build || id == BezelSet || id == ModeA || id == ModeB) && m_wall.buttonBusyTicks() > 0)
        m_wall.setOsdBusyTicks(m_wall.buttonBusyTicks());
    switch (id) {
    case Build:
        askNewWall();
        break;
    case Read:
        m_wall.RequestWallConfig();
        break;
    case SaveLayout:
    case LoadLayout:
        m_wall.layoutButton(id == SaveLayout);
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
        setDevice();
        break;
    case SaveCombo:
    // The lists also notify for other reasons; only a finished choice may save or load a scenario.
    case LoadCombo:
        if (code == ControlNotify::kSelEndOk)
            scenarioCombo(id);
        break;
    default:
        break;
    }
}

// Asks before the present wall is replaced. Any answer other than Yes leaves wall and page as they
// are.
void VideoWallPage::askNewWall() {
    const QString question =
        QStringLiteral("%1\r\n\r\n%2")
            .arg(text("Notification_ResetTVWall", "Want to set up a new Video Wall?"),
                 text("Notification_ScrollMouse", "Tip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out"));
    if (Forms::MsgBox(question,
                      Forms::MsgButtons::YesNo,
                      m_wall.newWallIcon(),
                      text("String_TVWall", "Video Wall"),
                      1,
                      this) != Forms::MsgAnswer::Yes)
        return;
    // The track bar can stand higher than the device has outputs: 16 on the bar with 8 outputs
    // builds a wall with 8 available.
    const int available = std::min(bar(AvailableBar)->value(), m_wall.outputCount());
    m_wall.BuildNewWall(bar(RowsBar)->value(), bar(ColumnsBar)->value(), available);
    wallChanged();
}

// Runs on each change of a pixel box. Text that is no whole number, such as a box just emptied, is
// left alone so that the user can go on typing.
void VideoWallPage::clampPixelBox(int id) {
    QLineEdit *box = edit(id);
    bool number = false;
    const int value = box->text().toInt(&number);
    // Both sides of the range end at the same value: 300 becomes 255, and so does -5. Should
    // setText notify again, 255 passes this test, so the correction cannot loop.
    if (number && (value < 0 || value > kPixelMax)) {
        box->setText(QString::number(kPixelMax));
        box->setCursorPosition(int(box->text().size()));
    }
}

// Applies the bezel boxes of the current mode to the wall, starting from the cursor panel; without
// a cursor panel nothing happens.
void VideoWallPage::setBezel() {
    VideoWall &wall = m_wall.wall();
    PanelRecord *cursor = CursorPanel(wall);
    if (!cursor)
        return;
    // An empty or unreadable box counts as 0, since toInt returns 0 on failure.
    const auto value = [this](int id) { return edit(id)->text().toInt(); };
    int left = 0, right = 0, top = 0, bottom = 0;
    if (m_bezelMode == BezelMillimetres) {
        const int outerWidth = value(OuterWidthEdit), innerWidth = value(OuterWidthEdit + 1);
        const int outerHeight = value(OuterWidthEdit + 2), innerHeight = value(OuterWidthEdit + 3);
        for (PanelRecord &p : wall.panels()) {
            // The millimetres are kept on each panel spliced under the cursor's anchor, so the
            // whole group holds the same four numbers. Panels outside the group keep theirs.
            if (p.spliced && p.anchorIndex == cursor->anchorIndex) {
                p.outerWidthMm = outerWidth;
                p.innerWidthMm = innerWidth;
                p.outerHeightMm = outerHeight;
                p.innerHeightMm = innerHeight;
            }
        }
        // Millimetres give one pixel value per direction, so left equals right and top equals
        // bottom; only the pixel boxes can set the four sides apart.
        const QPoint pixels =
            m_wall.bezelFromMm(cursor->outputFormat, outerWidth, innerWidth, outerHeight, innerHeight);
        left = right = pixels.x();
        top = bottom = pixels.y();
    } else {
        left = value(LeftEdit);
        right = value(LeftEdit + 1);
        top = value(LeftEdit + 2);
        bottom = value(LeftEdit + 3);
    }
    // The wall state goes out only if ApplyBezel reports true; the side panel and the canvas are
    // refreshed either way.
    if (ApplyBezel(wall, left, right, top, bottom, splicer(), m_wall.sender()))
        m_wall.SendWallState();
    ShowPanelInfo();
    m_canvas->update();
}

void VideoWallPage::setDevice() {
    const int first = combo(InputsCombo)->currentIndex();
    // currentIndex is -1 while a list has no choice; the setting needs both lists, so one without
    // a choice stops it.
    const int second = combo(OutputsCombo)->currentIndex();
    if (first < 0 || second < 0)
        return;
    m_wall.deviceSetting(first, second);
}

// Saves or loads the scenario just picked in a list. The device must have answered first,
// otherwise the user gets a message and the busy counter stays untouched.
void VideoWallPage::scenarioCombo(int id) {
    if (!m_wall.deviceAnswered()) {
        information(text("Notification_ConnectToMatrixFirst",
                         "Device is not detected. Please connect to a VW device first"),
                    m_wall.programCaption());
        return;
    }
    const int n = combo(id)->currentIndex();
    if (n < 0)
        return;
    m_wall.setOsdBusyTicks(id == SaveCombo ? kSaveBusyTicks : kLoadBusyTicks);
    m_wall.layoutChosen(id == SaveCombo, n);
}

// ---- context menu ---------------------------------------------------------------------------------

std::vector<WallMenuEntry> VideoWallPage::MenuFor(int index) const {
    const VideoWall &wall = m_wall.wall();
    if (index < 0 || index >= wall.panelCount())
        return {};
    return m_wall.menuFor(wall.panels()[std::size_t(index)]);
}

void VideoWallPage::showContextMenu(int index, QPoint global) {
    // The hover that began before the right click ends: no tip over the menu.
    m_hoverTimer.stop();
    hideTip();
    // Comes before the checks below, so the side panel follows a right click even where no menu
    // opens.
    ShowPanelInfo();
    const VideoWall &wall = m_wall.wall();
    // The range test has to stand before the panel access. An inactive panel gets no menu, and the
    // menu shown last then stays in m_menu.
    if (index < 0 || index >= wall.panelCount() || !wall.panels()[std::size_t(index)].active)
        return;
    // The old menu lives until the next one is built, because popup returns at once and its
    // commands arrive later. Its actions and submenus go with it.
    delete m_menu;
    m_menu = new QMenu(this);
    const auto addItem = [this](QMenu *into, const WallMenuItem &item) {
        QAction *a = into->addAction(item.text);
        // Only ticked items are made checkable, so the others show no empty tick box. A click may
        // flip the tick, but the next right click builds the menu anew.
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        a->setEnabled(item.enabled);
        // Copied because the item belongs to the list from MenuFor, which is gone by the time the
        // action is triggered.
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

// Splicing commands are carried out here on the wall; the remaining ids go to the program's
// panelCommand. Commands that leave the switch by break end with a refresh of side panel and
// canvas.
void VideoWallPage::MenuCommand(int id) {
    using namespace WallMenuId;
    // Splicing, cutting a screen out and choosing a screen's input or output route inputs.
    const bool routes = id == kSplice || id == kDetach || (id >= kInputBase && id < kTypeBase);
    // On false the command stops before it has changed anything. The function handed over starts
    // it again from the top, and the QPointer turns that into nothing if the page has been deleted
    // meanwhile.
    if (routes && !m_wall.routesMayGo([page = QPointer(this), id] {
            if (page)
                page->MenuCommand(id);
        }))
        return;
    VideoWall &wall = m_wall.wall();
    const WallSender send = m_wall.sender();
    m_wall.setOsdBusyTicks(id == kSplice ? kSpliceBusyTicks : kBusyTicks);
    const QString wallCaption = text("String_TVWall", "Video Wall");
    const QString programCaption = m_wall.programCaption();
    switch (id) {
    case kSplice: {
        WallWords w{
            text("String_Screen", "Screen"), text("String_Output", "Output"), text("String_Input", "Input")};
        const SpliceResult result = DoScreenSplice(wall, m_wall.deviceAnswered(), send, w);
        if (result == SpliceResult::Unsupported)
            information(text("Notification_ScreenStichingNotSupport",
                             "Selected output ports do not support Screen Splicing"),
                        programCaption);
        else if (result == SpliceResult::NotIdentified)
            information(text("Notification_ConnectToMatrixFirst",
                             "Device is not detected. Please connect to a VW device first"),
                        programCaption);
        // Only a completed splice clears the selection and sends the state; after a refusal the
        // selection stays, so the user can correct it.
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
        // A dissolved wall loses its marks in either program; after a plain cut the program
        // decides whether the frame stays.
        if (result == DetachResult::Dissolved || !m_wall.cutKeepsSelectionFrame())
            wall.ClearWallMarks();
        if (result == DetachResult::Dissolved) {
            const QString exiting =
                text("Notification_Auto_Exit_TVWall",
                     "Exiting Video Wall, as long as all the outputs are not in Splicing mode");
            // MsgBox waits for the user, so the wall state below is sent after the message is
            // closed.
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
        // The cursor's output already serves the wall elsewhere, so per-panel settings are
        // refused. This return also skips the refresh below, as nothing changed.
        if (CursorOutputUsedElsewhere(wall)) {
            information(text("Notification_PortUsedInTVWall",
                             "Current port is used in Video Wall Mode, the settings cannot be changed"),
                        wallCaption);
            return;
        }
        m_wall.panelCommand(id);
        break;
    }
    ShowPanelInfo();
    m_canvas->update();
}
