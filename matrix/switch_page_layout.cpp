// The Switch page's seven control groups: statics, buttons, lists, the device list, the crosspoint
// view, the edits and the address field, each control placed against another one.
#include "matrix/switch_page.h"

#include "matrix/control_place.h"
#include "matrix/crosspoint_view.h"
#include "matrix/drop_down_list.h"
#include "matrix/switching_context.h"

#include "switcher/device/port_tables.h"
#include "switcher/files/settings_store.h"
#include "switcher/network/device_list_binding.h"
#include "switcher/toolkit/control_groups.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include <vector>

namespace {

using namespace ControlStyle;

// The controls that measure from their anchor's own left and top.
constexpr int kFromAnchorPosition[] = {2000, 2006, 2013, 2014, 2016, 2017, 2018, 2019, 2020};

const QString kCrosspointClass = QStringLiteral("witch");
const QString kListViewClass = QStringLiteral("SysListView32");
const QString kAddressClass = QStringLiteral("SysIPAddress32");
const QString kDropDownClass = QStringLiteral("DropDownList");

// Finding the crosspoint class stands for all four: it is registered first, and all four are
// registered in the same call, so a page built again registers nothing twice.
void RegisterPageClasses() {
    if (IsControlClassRegistered(kCrosspointClass))
        return;
    RegisterControlClass(
        kCrosspointClass, [](QWidget *parent, uint32_t, uint32_t, void *context) -> QWidget * {
            // The context arrives as a bare pointer, so the cast holds only if the group's
            // createParameter is a pointer to SwitchingContext. CrosspointView takes a reference,
            // hence no view at all without a context.
            return context ? new CrosspointView(*static_cast<SwitchingContext *>(context), parent) : nullptr;
        });
    RegisterControlClass(kListViewClass, [](QWidget *parent, uint32_t, uint32_t, void *context) -> QWidget * {
        // A null context and an empty MakeDeviceList end alike in the plain view, so the group has
        // a list control either way.
        const SwitchingSeams *seams = context ? &static_cast<SwitchingContext *>(context)->seams : nullptr;
        if (seams && seams->MakeDeviceList)
            return seams->MakeDeviceList(parent);
        return MakeFoundDeviceListView(parent);
    });
    RegisterControlClass(kAddressClass, [](QWidget *parent, uint32_t, uint32_t, void *) -> QWidget * {
        auto *edit = new QLineEdit(parent);
        edit->setInputMask(QStringLiteral("000.000.000.000;_"));
        return edit;
    });
    RegisterControlClass(kDropDownClass, [](QWidget *parent, uint32_t, uint32_t, void *) -> QWidget * {
        return new DropDownList(parent);
    });
}

// The same id list goes with every group, so a control that measures from its anchor's own
// position has to be named there, whichever group holds it.
void Fill(ControlGroup &group, const QString &className, const std::vector<ControlPlace> &places) {
    FillControlGroup(group, className, places, kFromAnchorPosition);
}

} // namespace

// Describes the controls group by group, then gives the groups their shared settings; parent and
// gaps come last, so the controls can be created only after this method. Anchors reach across
// groups: CrosspointViewId in group 4 carries AllOutputsToLabel in group 0, which carries
// InputList in group 2, which carries RecallPresetLabel in group 0. Moving one control therefore
// moves what hangs from it, and the chains must not close into a ring.
void SwitchPage::BuildSwitchControlGroups() {
    RegisterPageClasses();
    SwitchingContext &c = m_context;
    const int line = c.look.cyChar;
    const int hgap = 6 * c.look.cxChar;
    // More than 8 outputs get tighter rows: with cyChar 16 the gap is 26 for 8 outputs and 19 for
    // 9. The value also enters several offsets below, so a change here shifts more than the
    // groups' own spacing.
    const int vgap = c.tables.gi_OutputNum <= 8 ? line + 10 : line + 3;
    // Yields a function rather than a string, so the words are looked up at each call, in the
    // language then in force. The function owns its copy of the key, but refers to the page's
    // context, which must outlive it.
    const auto key = [&c](const char16_t *k) {
        const QString keyText = QString::fromUtf16(k);
        return [&c, keyText] { return c.text(keyText); };
    };
    const auto fixed = [](const char *text) {
        const QString t = QString::fromUtf8(text);
        return [t] { return t; };
    };
    const auto linkText = [&c](bool connected) {
        return c.text(connected ? u"String_Connected" : u"String_Disconnected");
    };
    const uint32_t v = kChild | kVisible;
    const uint32_t right = v | kStaticRight;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t check = v | kTabStop | kAutoCheckBox;
    // Worked out once from the present port counts, as vgap is; after the counts change, this
    // method has to run again for the layout to fit them.
    const QSize view = Crosspoint::ViewSize(c.tables.gi_OutputNum, c.tables.gi_InputNum);

    Fill(m_groups[0],
         QStringLiteral("Static"),
         {
             {AllOutputsToLabel,
              CrosspointViewId,
              36,
              -20,
              -4,
              180,
              line + 4,
              right,
              0,
              key(u"String_Allset")},
             {RecallPresetLabel, InputList, 66, -40, 0, 0, 0, v, 0, key(u"String_Recall_Preset")},
             {SavePresetLabel, RecallPresetList, 66, 0, 0, 0, 0, v, 0, key(u"String_Save_Preset")},
             // Only as wide as the room between the RS-232 button and the port list, whose text it
             // would otherwise lie over.
             {PortLabel, RecallPresetLabel, 36, -40, 16, 60, line + 4, right, 0, key(u"String_Port")},
             {StatusLabel, Connect, 66, 80, 0, 0, 0, right, 0, key(u"String_Status")},
             {WaitNote, StatusBox, 36, 0, 4 - vgap, 300, 20, v, 0, key(u"Note_PleaseWaitUntilReadDone")},
             {ScrollNote, AllOutputsToLabel, 66, 540, 0, 160, 0, v, 0, key(u"String_Scroll_Ports")},
             {TcpServerLabel, DeviceList, 36, 0, 0, 80, 20, v, 0, fixed("Tcp Server:")},
             {RemotePortLabel, ManualAddress, 66, -30, 0, 80, 20, v, 0, fixed("Remote Port:")},
             {RoutingModeWord, 0, 0x88, 400, 87, 120, 30, v, 0, [this] { return routingModeWord(); }},
             {TitleLabel,
              WaitNote,
              66,
              0,
              0,
              120,
              20,
              right,
              0,
              [&c] { return QStringLiteral("Veltaro Matrix v%1").arg(c.look.versionText); }},
             {VersionLabel, WaitNote, 68, 0, 0, 120, 20, right, 0, [&c] { return c.look.versionText; }},
         });
    Fill(m_groups[1],
         QStringLiteral("Button"),
         {
             {Edid, RecallPresetList, 34, 30, 38, 120, line + 8, push, 0, key(u"Button_EDID")},
             {Connect,
              DeviceList,
              36,
              430,
              -line,
              130,
              0,
              push,
              0,
              [this, linkText] {
                  // One button serves both links, and ctrl_mode picks the one it speaks for. With
                  // ctrl_mode 0, the serial link closed and the network link open, it shows
                  // String_Disconnected.
                  const bool serial = m_context.store.userData.matrix_info.ctrl_mode == 0;
                  return linkText(serial ? m_context.serialConnected : m_context.networkConnected);
              }},
             {FactoryReset, SavePresetList, 34, -250, 66, 0, 0, push, 0, key(u"Button_Reset")},
             {FindViaLan, DeviceList, 36, 0, -line, 130, 0, push, 0, key(u"Button_SearchDevice")},
             {ConnectionType,
              AllOutputsToLabel,
              36,
              0,
              12 - line,
              385,
              2 * (line + 8),
              v | kGroupBox,
              0,
              key(u"String_OP_Type")},
             {Rs232,
              ConnectionType,
              34,
              120,
              line + 4,
              88,
              0,
              v | kTabStop | kAutoRadioButton,
              0,
              key(u"String_OP_UART")},
             {Network, Rs232, 66, -220, 0, 98, 0, v | kTabStop | kAutoRadioButton, 0, key(u"String_OP_NET")},
             {FindViaRs232, FindViaLan, 34, 0, 0, 0, 0, push, FindViaLan, key(u"Button_FindViaUART")},
             {PreviousOutputPage, ScrollNote, 36, 70, -15, line + 18, line + 14, push, 0, fixed(" ")},
             {NextOutputPage, PreviousOutputPage, 36, 0, -vgap, 0, 0, push, PreviousOutputPage, fixed(" ")},
             {PreviousInputPage, NextOutputPage, 18, -hgap, 0, 0, 0, push, PreviousOutputPage, fixed(" ")},
             {NextInputPage, NextOutputPage, 66, -hgap, 0, 0, 0, push, PreviousOutputPage, fixed(" ")},
             {SwitchUi, Edid, 34, 128, 0, 0, 0, push, Edid, key(u"Button_Switch_UI")},
             {RecallPreset, AllOutputsToLabel, 34, 410, 0, 170, 0, push, 0, key(u"String_Recall_Preset")},
             {SavePreset, RecallPreset, 34, 178, 0, 0, 0, push, RecallPreset, key(u"String_Save_Preset")},
             {ManualConnect,
              ManualPort,
              66,
              -30,
              -2,
              120,
              line + 8,
              push,
              0,
              [this, linkText] { return linkText(m_context.gb_ManualAddress); }},
             {TestMatrix, Edid, 66, 0, 0, 0, 0, push, Edid, fixed("Test Matrix")},
             {AppAutoConnect, TestMatrix, 66, -30, 0, 190, line + 8, check, 0, key(u"String_AppAutoConnect")},
             {AudioFollowsVideo, 0, 0x88, 400, 28, 240, 0, check, 0, key(u"String_Audio_Follows_Video")},
             {ControlTheAudio, 0, 0x88, 400, 55, 240, 0, check, 0, key(u"String_Control_The_Audio")},
         });
    Fill(m_groups[2],
         kDropDownClass,
         {
             {InputList,
              AllOutputsToLabel,
              66,
              -10 - hgap,
              -2,
              80,
              line + 8,
              v | kTabStop | kComboDropDownList},
             {RecallPresetList, RecallPresetLabel, 66},
             {SavePresetList, SavePresetLabel, 66},
             {ComPortList, PortLabel, 66, -60, 0},
         });
    Fill(m_groups[3], kListViewClass, {{DeviceList, ConnectionType, 36, 0, 12 - vgap, 560, 95, v | kBorder}});
    // With anchor 0 the view is placed without another control. Every control that does name an
    // anchor traces back to this one through AllOutputsToLabel, so moving the view moves them too.
    Fill(m_groups[4], kCrosspointClass, {{CrosspointViewId, 0, 0x88, 10, 7, view.width(), view.height(), v}});
    Fill(
        m_groups[5],
        QStringLiteral("Edit"),
        {
            {StatusBox,
             DeviceList,
             66,
             -20,
             0,
             450,
             95,
             v | kBorder | kVScroll | kEditMultiline | kEditReadOnly},
            {ManualPort, RemotePortLabel, 66, -30, 0, 60, 20, v | kBorder | kEditAutoHScroll, 0, fixed("23")},
        });
    Fill(m_groups[6], kAddressClass, {{ManualAddress, TcpServerLabel, 66, -30, 0, 140, 20, v | kBorder}});
    // The factories of these two groups read the context. It has to be set before their controls
    // are created: without it the crosspoint factory returns null and the device list passes over
    // MakeDeviceList.
    m_groups[3].createParameter = &m_context;
    m_groups[4].createParameter = &m_context;
    for (ControlGroup &group : m_groups) {
        group.horizontalGap = hgap;
        group.verticalGap = vgap;
        group.parent = this;
        group.applyFont = [this](QWidget *control) { SetControlFont(control, m_context.look.font); };
        // All groups report here. A click becomes a Command with kFromProgram; any other code,
        // from whichever control, goes to onListNotification together with the sender's id.
        group.commandSink = [this](int32_t id, int32_t code) {
            if (code == ControlNotify::kClicked)
                Command(id, kFromProgram);
            else
                onListNotification(id, code);
        };
    }
}
