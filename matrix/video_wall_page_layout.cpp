// The Video Wall page's side panel: four framed groups one below the other (VideoWall Settings,
// Bezel Settings, Scenario Save/Load, Device Settings).  The groups below the bezel group move up
// by its height while it is hidden.
#include "matrix/video_wall_page.h"

#include "matrix/video_wall_layout.h"
#include "matrix/wall_page_program.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/placed_controls.h"

#include <QSlider>

using namespace ControlStyle;
using namespace WallPanelLayout;

namespace {

// Tells which controls belong to the scenario and device groups and so move with the bezel group.
// The bezel ids 5024 to 5028 lie between the two ranges and must stay out. A new control in the
// lower groups has to be matched here, or it stays behind when the others move up.
bool isLower(int id) {
    return (id >= VideoWallPage::ScenarioTitle && id <= VideoWallPage::OutputsLabel) ||
           id == VideoWallPage::SaveLayout || id == VideoWallPage::LoadLayout ||
           id == VideoWallPage::SaveCombo || id == VideoWallPage::LoadCombo ||
           (id >= VideoWallPage::DeviceSet && id <= VideoWallPage::OutputsCombo);
}

} // namespace

// Lists the controls in one table per window class, with y running down the panel, and creates
// them only at the end from the five tables. Positions assume a visible bezel group; placeGroups
// does the shifting.
void VideoWallPage::buildControls() {
    // Gives a control a function in place of a finished text, so the wording is looked up whenever
    // it is called and can follow a language change. Only the pointers are kept, so both strings
    // must outlive the controls, as literals do.
    const auto key = [this](const char *k, const char *english) {
        return [this, k, english] { return text(k, english); };
    };
    const uint32_t v = kChild | kVisible;
    const uint32_t label = v | kStaticCentreVertically;
    const uint32_t title = label;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t radio = v | kTabStop | kAutoRadioButton;
    const uint32_t box = v | kTabStop | kBorder | kEditAutoHScroll;
    const uint32_t list = v | kTabStop | kComboDropDownList | kVScroll;
    PlacedControls statics, buttons, edits, lists, bars;

    // VideoWall Settings.
    statics.add(Spare, kLeft, kWallTop, kHalf, kRow, kChild);
    statics.add(WallTitle,
                kLeft,
                kWallTop + 4,
                kWidth,
                kRow,
                title,
                key("String_VideoWallSetting", "VideoWall Settings"));
    // Shares its place with WallTitle and is created without kVisible, so that the two titles do
    // not overlap.
    statics.add(PageTitle,
                kLeft,
                kWallTop + 4,
                kWidth,
                kRow,
                kChild | kStaticCentreVertically,
                key("String_TVWall", "Video Wall"));
    int y = kWallTop + 4 + kPitch;
    // Each size bar takes one row, and y ends on the row for the two buttons; a further entry in
    // kSizeBars would push them down towards kBezelTop.
    for (const SizeBar &s : kSizeBars) {
        statics.add(s.label, kLeft, y, kLabelWidth, kRow, label, key(s.key, s.english));
        bars.add(s.bar, kLeft + kLabelWidth + 4, y, kWidth - kLabelWidth - 4, kRow, v | kTabStop);
        y += kPitch;
    }
    buttons.add(Build, kLeft, y, kHalf, kRow, push, key("Button_Set", "Set"));
    // Starting at kLeft + kWidth - kHalf makes the button end flush with the right edge of the
    // column.
    buttons.add(Read, kLeft + kWidth - kHalf, y, kHalf, kRow, push, key("Button_Read", "Read"));

    // Bezel Settings: the pixel and the millimetre boxes share their places.
    y = kBezelTop + 4;
    statics.add(BezelTitle, kLeft, y, kWidth, kRow, title, key("String_BezelSetting", "Bezel Settings"));
    y += kBezelPitch;
    statics.add(TypeLabel, kLeft, y, kLabelWidth, kRow, label, key("String_Bezel_Type", "Type:"));
    buttons.add(ModeA, kLeft + kLabelWidth + 4, y, 56, kRow, radio, key("String_Bezel_Type1", "A"));
    // The first radio button is 56 wide and begins at offset 4, so it ends at 60; offset 64 leaves
    // a gap of 4.
    buttons.add(ModeB, kLeft + kLabelWidth + 64, y, 56, kRow, radio, key("String_Bezel_Type2", "B"));
    // The order of these entries is bound to the ids: setBezel reads left, right, top, bottom from
    // LeftEdit on, and outer width, inner width, outer height, inner height from OuterWidthEdit
    // on.
    const struct {
        const char *key;
        const char *english;
    } pixels[] = {{"String_H_Left_Margin", "Left (Pixels)"},
                  {"String_H_Right_Margin", "Right (Pixels)"},
                  {"String_V_Top_Margin", "Top (Pixels)"},
                  {"String_V_Bottom_Margin", "Bottom (Pixels)"}},
      millimetres[] = {{"String_Out_Width", "Outer Width (mm)"},
                       {"String_Inner_Width", "Inner Width (mm)"},
                       {"String_Out_Height", "Outer Height (mm)"},
                       {"String_Inner_Height", "Inner Height (mm)"}};
    // Each pass fills one row with both sets. For k = 2 these are the labels 5018 and 5027 and the
    // boxes 5042 and 5046, top margin and outer height. All are created visible on the same spot,
    // so one set has to be hidden for the other to be usable.
    for (int k = 0; k < 4; ++k) {
        y += kBezelPitch;
        statics.add(
            LeftLabel + k, kLeft, y, kBoxLabelWidth, kRow, label, key(pixels[k].key, pixels[k].english));
        statics.add(OuterWidthLabel + k,
                    kLeft,
                    y,
                    kBoxLabelWidth,
                    kRow,
                    label,
                    key(millimetres[k].key, millimetres[k].english));
        edits.add(LeftEdit + k, kLeft + kBoxLabelWidth + 4, y, kWidth - kBoxLabelWidth - 4, kRow, box);
        edits.add(OuterWidthEdit + k, kLeft + kBoxLabelWidth + 4, y, kWidth - kBoxLabelWidth - 4, kRow, box);
    }
    y += kBezelPitch;
    // The selected screen's number, left of the bezel group's "Set": kept up to date, never shown.
    statics.add(PanelIndex,
                kLeft,
                y,
                kWidth - kHalf - 4,
                kRow,
                kChild | kStaticCentreVertically,
                key("String_PanelIndex", "Panel Index"));
    buttons.add(BezelSet, kLeft + kWidth - kHalf, y, kHalf, kRow, push, key("Button_Set", "Set"));

    // Scenario Save/Load; its lists stay hidden, the canvas begins right of them.
    y = kScenarioTop + 4;
    statics.add(
        ScenarioTitle, kLeft, y, kWidth, kRow, title, key("String_SceneSaveLoad", "Scenario Save/Load"));
    // Both lists lie on the title's row and y does not advance for them; without kVisible and
    // kTabStop they neither cover the title nor take the focus.
    lists.add(SaveCombo, kLeft, y, kWidth, kRow, kChild | kComboDropDownList);
    lists.add(LoadCombo, kLeft, y, kWidth, kRow, kChild | kComboDropDownList);
    y += kPitch;
    buttons.add(SaveLayout, kLeft, y, kHalf, kRow, push, key("String_SaveScene", "Save layout"));
    buttons.add(
        LoadLayout, kLeft + kWidth - kHalf, y, kHalf, kRow, push, key("String_LoadScene", "Load layout"));

    // Device Settings.
    y = kDeviceTop + 4;
    statics.add(DeviceTitle, kLeft, y, kWidth, kRow, title, key("String_DeviceConfig", "Device Settings"));
    y += kPitch;
    // The program names the two lists. Entry 0 belongs to InputsCombo and entry 1 to OutputsCombo,
    // the same order in which setDevice passes their indexes.
    const std::array<WallPageProgram::Label, 2> deviceLabels = m_wall.deviceListLabels();
    statics.add(InputsLabel,
                kLeft,
                y,
                kBoxLabelWidth,
                kRow,
                label,
                key(deviceLabels[0].key, deviceLabels[0].english));
    lists.add(InputsCombo, kLeft + kBoxLabelWidth + 4, y, kWidth - kBoxLabelWidth - 4, kRow, list);
    y += kPitch;
    statics.add(OutputsLabel,
                kLeft,
                y,
                kBoxLabelWidth,
                kRow,
                label,
                key(deviceLabels[1].key, deviceLabels[1].english));
    lists.add(OutputsCombo, kLeft + kBoxLabelWidth + 4, y, kWidth - kBoxLabelWidth - 4, kRow, list);
    y += kPitch;
    buttons.add(DeviceSet, kLeft + kWidth - kHalf, y, kHalf, kRow, push, key("Button_Set", "Set"));

    statics.into(m_groups[0], QStringLiteral("Static"), this);
    buttons.into(m_groups[1], QStringLiteral("Button"), this);
    edits.into(m_groups[2], QStringLiteral("Edit"), this);
    lists.into(m_groups[3], QStringLiteral("ComboBox"), this);
    bars.into(m_groups[4], QStringLiteral("msctls_trackbar32"), this);
    // Set after the controls exist, so a notification raised during their creation does not reach
    // onControl through this sink.
    for (ControlGroup &group : m_groups)
        group.commandSink = [this](int32_t id, int32_t code) { onControl(id, code); };
}

// Moves the lower groups to fit the bezel mode. Positions are worked out from the stored
// rectangles and not from where a control stands now, so repeated calls do not add up.
void VideoWallPage::placeGroups() {
    const int shift = m_bezelMode == BezelHidden ? kBezelGroupHeight : 0;
    for (ControlGroup &group : m_groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            QWidget *w = group.windows[std::size_t(i)];
            const ControlRect &r = group.rects[std::size_t(i)];
            // Window, rectangle and placement of a control share the index i. With the bezel group
            // hidden, a control stored at top 500 goes to 310; shown again, it returns to 500.
            if (w && isLower(group.placements[std::size_t(i)].id))
                w->move(r.left, r.top - shift);
        }
    }
    // The frames shift as well, through GroupFrame, so the page has to be painted anew.
    update();
}

// Gives the frame around a group, 8 pixels wider than the controls on each side. Its shift must
// equal the one in placeGroups, or frames and controls come apart.
QRect WallPanelLayout::GroupFrame(int group, bool bezelShown) {
    const int shift = bezelShown ? 0 : VideoWallPage::kBezelGroupHeight;
    const int left = kLeft - 8;
    const int width = kWidth + 16;
    switch (group) {
    case 0:
        // A frame reaches to the next group's top less the gap, so moving one top constant resizes
        // the frame above it too.
        return {left, kWallTop, width, kBezelTop - kWallTop - kGroupGap};
    case 1:
        // Returned even when bezelShown is false, unshifted; group 2 then lies over the same area,
        // so the caller has to leave this frame out.
        return {left, kBezelTop, width, kScenarioTop - kBezelTop - kGroupGap};
    case 2:
        return {left, kScenarioTop - shift, width, kDeviceTop - kScenarioTop - kGroupGap};
    default:
        // No group follows to measure against, so the height comes from the four rows: title, two
        // lists and the button. Other group numbers also end here.
        return {left, kDeviceTop - shift, width, 4 * kPitch + 8};
    }
}
