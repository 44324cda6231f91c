/*
 * Builds and runs a page of sliders, buttons and value boxes for picture quality, colour and
 * picture position. build() describes the controls, and CreatePictureControls makes them and
 * connects the sliders. Buttons go through onButton and pressButton to actOnQuality or
 * actOnPosition, finished slider changes go to onTrackEnd, and from there requests leave through
 * the send methods. Answers come back through the hooks that PlugPicturePage fills in. The two
 * directions share m_sentValues, the values each bar has sent, which keeps a late answer to an
 * older value from pulling the bar back.
 */
#include "switcher/pages/picture_page_base.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/shell/main_window.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/kept_list_choices.h"
#include "switcher/toolkit/placed_controls.h"
#include "switcher/toolkit/port_combo.h"

#include "platform/caption_fit.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using namespace ControlStyle;

// Rows are 30 apart and controls 24 high, which leaves 6 between them. kLeft and kRight are the
// left edges of the quality area and the position area; fitLabelColumns also uses kRight as the
// limit of the left area.
constexpr int kRow = 30;
constexpr int kHeight = 24;
constexpr int kLabelWidth = 140;
constexpr int kBarWidth = 200;
constexpr int kEditWidth = 50;
constexpr int kLeft = 10;
constexpr int kRight = 520;
/// "Factory Reset" and the source's "Read All" keep clear of their frames in the longer
/// translations too.
constexpr int kResetWidth = 156;
constexpr int kSourceReadWidth = 130;

/// A control one row high.
void Add(PlacedControls &controls,
         int id,
         int left,
         int top,
         int width,
         uint32_t style,
         ControlTextSource text = {}) {
    controls.add(id, left, top, width, kHeight, style, std::move(text));
}

/// Bar ranges of the two variants: quality, sharpness, gains and offsets, position.
struct Ranges {
    int quality, qualityPage, sharpness, sharpnessPage, colour, colourPage;
};
// Entry 0 runs the first three quality bars from 0 to 255 and sharpness from 0 to 10; entry 1 runs
// all four from 0 to 100 and the colour bars only to 254. InitPictureSliders picks the entry.
constexpr Ranges kVariants[] = {{255, 10, 10, 1, 255, 10}, {100, 5, 100, 5, 254, 10}};
constexpr int kPositionMaximum = 100;
constexpr int kUhdQualityMaximum = 100;
constexpr int kUhdQualityPage = 5;
constexpr int kPositionPage = 5;

} // namespace

PicturePageBase::PicturePageBase(TextSource text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)) {}

// The plugged hooks capture this page, so they must be emptied before it is gone; otherwise the
// next answer would call into a destroyed object.
PicturePageBase::~PicturePageBase() {
    UnplugPicturePage();
}

// Turns the index of a device answer into a bar number, or -1 when no bar shows it. Above the
// quality bars the indexes run one ahead of the bars: index 5 is bar 4 and index 10 is bar 9.
// BarIndex is the reverse and must change together with it.
int PicturePageBase::QualityBar(int index) {
    if (index >= 0 && index < kQualityBars)
        return index;
    if (index >= 5 && index <= 10)
        return index - 1;
    return -1;
}

// Gives the index to send for a bar. Colour bars add the one that QualityBar takes away, so bar 4
// sends 5. Position bars count from 0 again every four bars, so the matching bars of both position
// sets send the same index.
int PicturePageBase::BarIndex(int bar) {
    if (bar < kQualityBars)
        return bar;
    if (bar < kFirstPositionBar)
        return bar + 1;
    return (bar - kFirstPositionBar) % 4;
}

void PicturePageBase::build() {
    // Returns a source that looks the text up when it is called, not now, so a later language
    // change takes effect. Only the pointers k and english are captured, so the strings must
    // outlive the controls, as literals do.
    const auto key = [this](const char *k, const char *english) {
        return [this, k, english] { return m_text(k, english); };
    };
    const uint32_t v = kChild | kVisible;
    const uint32_t label = v | kStaticCentreVertically;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t list = v | kTabStop | kComboDropDownList;
    const uint32_t bar = v | kTabStop;
    const uint32_t value = v | kBorder | kEditReadOnly;
    PlacedControls statics, buttons, lists, bars, edits;
    // One row of label, bar and value box. From left 10 the label starts at 10, the bar at 156 and
    // the box at 362, so the row ends at 412, clear of the position area at 520. The bar's id is
    // FirstTrackBar plus its number, which is how trackBar finds it again.
    const auto valueRow =
        [&](int labelId, const char *k, const char *english, int barNumber, int left, int top, int editId) {
            Add(statics, labelId, left, top, kLabelWidth, label, key(k, english));
            Add(bars, FirstTrackBar + barNumber, left + kLabelWidth + 6, top, kBarWidth, bar);
            Add(edits, editId, left + kLabelWidth + kBarWidth + 12, top, kEditWidth, value);
        };

    // Quality area.
    Add(statics,
        QualityTitle,
        kLeft,
        10,
        380,
        label,
        key("String_Select_Port_PQ", "Select Port to Set the Picture Quality"));
    Add(lists, QualityPortList, kLeft, 40, 160, list);
    const char *qualityKeys[][2] = {{"String_Brightness", "Brightness"},
                                    {"String_Contrast", "Contrast"},
                                    {"String_Saturation", "Saturation"},
                                    {"String_Sharpness", "Sharpness"}};
    for (int k = 0; k < 4; ++k)
        valueRow(QualityLabels + k,
                 qualityKeys[k][0],
                 qualityKeys[k][1],
                 k,
                 kLeft,
                 76 + kRow * k,
                 FirstValueEdit + k);
    // Vertical places follow from one another: four rows from 76 put these buttons at 196, the
    // temperature row at 236 and the first gain row at 266. A row added above moves everything
    // below it in this area.
    const int qualityButtons = 76 + kRow * 4;
    Add(buttons,
        QualityReadAll,
        kLeft + kLabelWidth + 6,
        qualityButtons,
        120,
        push,
        key("Button_ReadAll", "Read All"));
    Add(buttons,
        QualityReset,
        kLeft + kLabelWidth + 136,
        qualityButtons,
        kResetWidth,
        push,
        key("Button_Reset", "Factory Reset"));
    const int temperature = qualityButtons + kRow + 10;
    Add(statics,
        TemperatureLabel,
        kLeft,
        temperature,
        kLabelWidth,
        label,
        key("String_Temperature", "Color Temperature"));
    Add(lists, TemperatureList, kLeft + kLabelWidth + 6, temperature, 120, list);
    Add(buttons,
        TemperatureReadAll,
        kLeft + kLabelWidth + 136,
        temperature,
        120,
        push,
        key("Button_ReadAll", "Read All"));
    const char *colourKeys[][2] = {{"String_R_Gain", "R-Gain"},
                                   {"String_G_Gain", "G-Gain"},
                                   {"String_B_Gain", "B-Gain"},
                                   {"String_R_Offset", "R-Offset"},
                                   {"String_G_Offset", "G-Offset"},
                                   {"String_B_Offset", "B-Offset"}};
    int top = temperature + kRow;
    for (int k = 0; k < 6; ++k) {
        // The first three rows take the gain labels and the next three the offset labels. For k =
        // 4 the label is OffsetLabels + 1, the bar is 8 and the box is FirstValueEdit + 8.
        valueRow((k < 3 ? GainLabels : OffsetLabels - 3) + k,
                 colourKeys[k][0],
                 colourKeys[k][1],
                 4 + k,
                 kLeft,
                 top,
                 FirstValueEdit + 4 + k);
        top += kRow;
        // After the third and the sixth row comes that group's own button row, then 10 more of
        // space before whatever follows.
        if (k == 2 || k == 5) {
            const bool gains = k == 2;
            Add(buttons,
                gains ? GainReadAll : OffsetReadAll,
                kLeft + kLabelWidth + 6,
                top,
                120,
                push,
                key("Button_ReadAll", "Read All"));
            Add(buttons,
                gains ? GainReset : OffsetReset,
                kLeft + kLabelWidth + 136,
                top,
                kResetWidth,
                push,
                key("Button_Reset", "Factory Reset"));
            top += kRow + 10;
        }
    }

    // Position area.
    Add(statics,
        PositionTitle,
        kRight,
        10,
        380,
        label,
        key("String_Select_Port_Position", "Select Port to Set the Position"));
    Add(lists, PositionPortList, kRight, 40, 160, list);
    Add(statics, SourceLabel, kRight, 70, 190, label, key("String_Read_Input_Src", "Read the input source"));
    Add(buttons, SourceReadAll, kRight + 196, 70, kSourceReadWidth, push, key("Button_ReadAll", "Read All"));
    Add(edits, SourceEdit, kRight + 202 + kSourceReadWidth, 70, 120, value);
    const char *positionKeys[][2] = {{"String_H_Start", "H Start"},
                                     {"String_V_Start", "V Start"},
                                     {"String_H_Size", "H Size"},
                                     {"String_V_Size", "V Size"}};
    // Lays out one position set: a title, four value rows, and a button row five rows below the
    // title. It is used twice with different ids, and the ids must keep the pattern that
    // valueEdit, EnablePositionSets and actOnPosition compute with.
    const auto positionSet = [&](int first,
                                 int titleId,
                                 const char *titleKey,
                                 const char *titleEnglish,
                                 int labels,
                                 int steps,
                                 int bar0,
                                 int readAll,
                                 int reset) {
        Add(statics, titleId, kRight, first, 460, label, key(titleKey, titleEnglish));
        for (int k = 0; k < 4; ++k) {
            const int rowTop = first + kRow * (k + 1);
            valueRow(labels + k,
                     positionKeys[k][0],
                     positionKeys[k][1],
                     bar0 + k,
                     kRight,
                     rowTop,
                     PositionEdits + bar0 - kFirstPositionBar + k);
            // The step buttons start at the same place as the row's bar, so only one kind may be
            // visible at a time; ShowPictureSliderSets sees to that. Even offsets from steps are
            // "+1" and odd ones "-1", which actOnPosition relies on to tell them apart.
            Add(buttons, steps + 2 * k, kRight + kLabelWidth + 6, rowTop, 60, push, [] {
                return QStringLiteral("+1");
            });
            Add(buttons, steps + 2 * k + 1, kRight + kLabelWidth + 72, rowTop, 60, push, [] {
                return QStringLiteral("-1");
            });
        }
        const int buttonTop = first + kRow * 5;
        Add(buttons,
            readAll,
            kRight + kLabelWidth + 6,
            buttonTop,
            120,
            push,
            key("Button_ReadAll", "Read All"));
        Add(buttons,
            reset,
            kRight + kLabelWidth + 136,
            buttonTop,
            kResetWidth,
            push,
            key("Button_Reset", "Factory Reset"));
    };
    positionSet(106,
                FirstSetTitle,
                "String_Overscan_Fine_Tune",
                "Input board: CVBS or Component picture position adjust",
                FirstSetLabels,
                FirstSetSteps,
                kFirstPositionBar,
                FirstSetReadAll,
                FirstSetReset);
    // A set takes six rows, title and buttons included, so the second starts at 106 + 180 + 10 =
    // 296 and the auto-config row at 486.
    positionSet(106 + kRow * 6 + 10,
                SecondSetTitle,
                "String_VGA_Fine_Tune",
                "VGA input position adjust",
                SecondSetLabels,
                SecondSetSteps,
                kSecondPositionBar,
                SecondSetReadAll,
                SecondSetReset);
    const int autoTop = 106 + kRow * 12 + 20;
    Add(statics,
        AutoConfigLabel,
        kRight,
        autoTop,
        kLabelWidth,
        label,
        key("String_Auto_Config", "Auto Config"));
    Add(buttons, AutoConfigOn, kRight + kLabelWidth + 6, autoTop, 120, push, key("String_ON", "ON"));
    Add(buttons, AutoConfigOff, kRight + kLabelWidth + 136, autoTop, 120, push, key("String_OFF", "OFF"));

    statics.into(m_groups[Statics], QStringLiteral("Static"), this);
    buttons.into(m_groups[Buttons], QStringLiteral("Button"), this);
    lists.into(m_groups[Lists], QStringLiteral("ComboBox"), this);
    bars.into(m_groups[Bars], QStringLiteral("msctls_trackbar32"), this);
    edits.into(m_groups[Edits], QStringLiteral("Edit"), this);
    // Buttons and lists report the control's id only; the notification code is dropped, so each
    // command that reaches a sink counts as a press or a choice.
    m_groups[Buttons].commandSink = [this](int32_t id, int32_t) { onButton(id); };
    m_groups[Lists].commandSink = [this](int32_t id, int32_t) { onListChosen(id); };
}

// Returns false when the controls could not be created, and then no slider is connected. The label
// columns are fitted only after creation, because the fit measures the real labels with their
// fonts and moves the real widgets.
bool PicturePageBase::CreatePictureControls() {
    build();
    SolveControlLayout(m_groups);
    if (!CreateControlGroups(m_groups))
        return false;
    fitLabelColumns();
    for (int b = 0; b < kTrackBars; ++b) {
        QSlider *slider = trackBar(b);
        if (!slider)
            continue;
        // Every movement shows the value; the end of a user's change acts.
        connect(slider, &QSlider::valueChanged, this, [this, b](int position) {
            if (QLineEdit *e = valueEdit(b))
                e->setText(QString::number(position));
        });
        connect(
            slider, &QSlider::sliderReleased, this, [this, b, slider] { onTrackEnd(b, slider->value()); });
        // A key, a wheel notch or a click beside the handle: the position it leads to is sent at
        // once, before an answer already waiting can be taken for the device's own value.  A drag
        // of the handle, or a press that sets the position where it is, ends at its release.
        connect(slider, &QSlider::actionTriggered, this, [this, b, slider](int action) {
            // A move while a mouse button is held is a drag or a press on the bar, which
            // sliderReleased reports at its end. Acting on it here as well would send the
            // positions passed on the way.
            const bool pressed =
                action == QAbstractSlider::SliderMove && QApplication::mouseButtons() != Qt::NoButton;
            if (!slider->isSliderDown() && !pressed)
                onTrackEnd(b, slider->sliderPosition());
        });
    }
    return true;
}

// ---- controls -------------------------------------------------------------------------------------

QWidget *PicturePageBase::find(int group, int id) const {
    const ControlGroup &g = m_groups[std::size_t(group)];
    for (int k = 0; k < g.count; ++k)
        if (g.placements[std::size_t(k)].id == id)
            return g.windows[std::size_t(k)];
    return nullptr;
}

QWidget *PicturePageBase::staticControl(int id) const {
    return find(Statics, id);
}

QWidget *PicturePageBase::button(int id) const {
    return find(Buttons, id);
}

QComboBox *PicturePageBase::list(int id) const {
    return qobject_cast<QComboBox *>(find(Lists, id));
}

QSlider *PicturePageBase::trackBar(int bar) const {
    return qobject_cast<QSlider *>(find(Bars, FirstTrackBar + bar));
}

QLineEdit *PicturePageBase::valueEdit(int bar) const {
    // Boxes have two id ranges: quality and colour boxes count from FirstValueEdit, position boxes
    // from PositionEdits. The first position bar therefore has the box PositionEdits + 0, as
    // positionSet laid it out.
    const int id = bar < kFirstPositionBar ? FirstValueEdit + bar : PositionEdits + bar - kFirstPositionBar;
    return qobject_cast<QLineEdit *>(find(Edits, id));
}

QLineEdit *PicturePageBase::sourceEdit() const {
    return qobject_cast<QLineEdit *>(find(Edits, SourceEdit));
}

// Labels, bars and step buttons of each set are switched separately. A value box follows its bar
// and a title follows its labels; the read and reset buttons keep their state.
void PicturePageBase::EnablePositionSets(PositionSetParts first, PositionSetParts second) {
    for (int k = 0; k < kSecondPositionBar - kFirstPositionBar; ++k) {
        enable(staticControl(FirstSetLabels + k), first.labels);
        enable(trackBar(kFirstPositionBar + k), first.bars);
        enable(valueEdit(kFirstPositionBar + k), first.bars);
        enable(staticControl(SecondSetLabels + k), second.labels);
        enable(trackBar(kSecondPositionBar + k), second.bars);
        enable(valueEdit(kSecondPositionBar + k), second.bars);
    }
    // Eight ids for each set: four rows with a "+1" and a "-1" button.
    for (int id = FirstSetSteps; id < FirstSetSteps + 8; ++id)
        enable(button(id), first.steps);
    for (int id = SecondSetSteps; id < SecondSetSteps + 8; ++id)
        enable(button(id), second.steps);
    enable(staticControl(FirstSetTitle), first.labels);
    enable(staticControl(SecondSetTitle), second.labels);
}

// Accepts a null control, so callers can pass the result of a lookup without checking it first.
void PicturePageBase::enable(QWidget *control, bool enabled) {
    if (control)
        control->setEnabled(enabled);
}

// ---- operations -----------------------------------------------------------------------------------

void PicturePageBase::setRange(int bar, int maximum, int pageSize) {
    QSlider *slider = trackBar(bar);
    if (!slider)
        return;
    const QSignalBlocker quiet(slider);
    slider->setRange(0, maximum);
    slider->setPageStep(pageSize);
    slider->setValue(0);
    // A new range starts the bar at 0: its box goes on showing no value the bar no longer shows.
    if (QLineEdit *e = valueEdit(bar))
        e->clear();
}

void PicturePageBase::InitPictureSliders(int variant) {
    // Any variant other than 1 takes the ranges of entry 0. The position bars run from 0 to 100 in
    // both cases.
    const Ranges &r = kVariants[variant == 1 ? 1 : 0];
    for (int b = 0; b < 3; ++b)
        setRange(b, r.quality, r.qualityPage);
    setRange(3, r.sharpness, r.sharpnessPage);
    for (int b = 4; b < kFirstPositionBar; ++b)
        setRange(b, r.colour, r.colourPage);
    for (int b = kFirstPositionBar; b < kTrackBars; ++b)
        setRange(b, kPositionMaximum, kPositionPage);
}

// Shows either the step buttons or the bars with their value boxes in the position rows, never
// both, since they share the same place. The choice is stored even while the area is hidden, and
// ShowPictureControls applies it when the area returns.
void PicturePageBase::ShowPictureSliderSets(bool buttons) {
    // A hidden position area stays hidden; the choice shows when the area does.
    m_positionButtons = buttons;
    // Runs through both sets in one go, from the first set's first step button to the second set's
    // last.
    for (int id = FirstSetSteps; id < SecondSetSteps + 8; ++id)
        if (QWidget *b = button(id))
            b->setVisible(buttons && !m_positionHidden);
    for (int bar = kFirstPositionBar; bar < kTrackBars; ++bar) {
        if (QSlider *s = trackBar(bar))
            s->setVisible(!buttons && !m_positionHidden);
        if (QLineEdit *e = valueEdit(bar))
            e->setVisible(!buttons && !m_positionHidden);
    }
}

// The argument governs only the gains and their two buttons. Offsets, colour temperature and their
// buttons are disabled whichever value is passed.
void PicturePageBase::EnablePictureGroups(bool on) {
    for (int k = 0; k < 3; ++k) {
        enable(staticControl(GainLabels + k), on);
        enable(trackBar(4 + k), on);
        enable(valueEdit(4 + k), on);
        enable(staticControl(OffsetLabels + k), false);
        enable(trackBar(7 + k), false);
        enable(valueEdit(7 + k), false);
    }
    enable(button(GainReadAll), on);
    enable(button(GainReset), on);
    for (QWidget *w : {staticControl(TemperatureLabel),
                       static_cast<QWidget *>(list(TemperatureList)),
                       button(TemperatureReadAll),
                       button(OffsetReadAll),
                       button(OffsetReset)})
        enable(w, false);
}

void PicturePageBase::EnableQualityGroup(bool on) {
    for (int k = 0; k < kQualityBars; ++k) {
        enable(staticControl(QualityLabels + k), on);
        enable(trackBar(k), on);
        enable(valueEdit(k), on);
    }
    enable(button(QualityReadAll), on);
    enable(button(QualityReset), on);
}

void PicturePageBase::ShowUhdQualityRanges() {
    for (int bar = 0; bar < kQualityBars; ++bar)
        setRange(bar, kUhdQualityMaximum, kUhdQualityPage);
    // Reaches further than the bars given a new range: the gain and offset bars also go back to 0
    // with empty boxes, and the remembered sent values of all bars are dropped.
    clearQualityValues();
}

// The argument is true to hide the position area and false to show it. The flag is stored first
// because ShowPictureSliderSets, called at the end, reads it.
void PicturePageBase::ShowPictureControls(bool hide) {
    m_positionHidden = hide;
    // Walks the whole id range; ids that belong to no static control give null and are skipped.
    // The button range below works the same way.
    for (int id = PositionTitle; id <= AutoConfigLabel; ++id)
        if (QWidget *s = staticControl(id))
            s->setVisible(!hide);
    for (int id = SourceReadAll; id <= SecondSetSteps + 7; ++id)
        if (QWidget *b = button(id))
            b->setVisible(!hide);
    if (QComboBox *l = list(PositionPortList))
        l->setVisible(!hide);
    for (int bar = kFirstPositionBar; bar < kTrackBars; ++bar) {
        if (QSlider *s = trackBar(bar))
            s->setVisible(!hide);
        if (QLineEdit *e = valueEdit(bar))
            e->setVisible(!hide);
    }
    if (QLineEdit *e = sourceEdit())
        e->setVisible(!hide);
    // The loops above have just shown step buttons and bars on top of each other; this hides the
    // kind that is not in use.
    if (!hide)
        ShowPictureSliderSets(m_positionButtons);
}

// Widens the label column of each area to its longest label and shifts the controls beside it by
// the same amount. It can run again after each language change, since m_labelColumnGrowth keeps
// how far each column already stands from its built width.
void PicturePageBase::fitLabelColumns() {
    struct Area {
        int left, right; ///< the area's controls lie from left to before right
        std::vector<int> labels;
    };
    const Area areas[] = {
        {kLeft,
         kRight,
         {QualityLabels,
          QualityLabels + 1,
          QualityLabels + 2,
          QualityLabels + 3,
          TemperatureLabel,
          GainLabels,
          GainLabels + 1,
          GainLabels + 2,
          OffsetLabels,
          OffsetLabels + 1,
          OffsetLabels + 2}},
        {kRight,
         std::numeric_limits<int>::max(),
         {FirstSetLabels,
          FirstSetLabels + 1,
          FirstSetLabels + 2,
          FirstSetLabels + 3,
          SecondSetLabels,
          SecondSetLabels + 1,
          SecondSetLabels + 2,
          SecondSetLabels + 3,
          AutoConfigLabel}},
    };
    for (std::size_t a = 0; a < std::size(areas); ++a) {
        const Area &area = areas[a];
        // Starting from the built width means a column is never narrower than 140, however short
        // its texts are.
        int widest = kLabelWidth;
        for (const int id : area.labels) {
            if (const auto *label = qobject_cast<QLabel *>(staticControl(id))) {
                const QString whole = Forms::WholeText(label);
                const QString text = whole.isNull() ? label->text() : whole;
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(text));
            }
        }
        int &growth = m_labelColumnGrowth[a];
        // A widest label of 170 on a fresh page gives a move of 30: the bar at 156 goes to 186 and
        // growth becomes 30. If the next language needs only 140, the move is 140 - 140 - 30 = -30
        // and the bar returns to 156.
        const int move = widest - kLabelWidth - growth;
        if (move == 0)
            continue;
        const int edge = area.left + kLabelWidth + growth; // the column's right edge as it stands
        // Only direct children are moved, because their x is measured in the page; widgets inside
        // a control travel with it. Labels and titles start left of the edge and stay put, and for
        // the left area the limit at 520 leaves the position area alone.
        for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            auto *control = const_cast<QWidget *>(child);
            if (control->x() >= edge && control->x() < area.right)
                control->move(control->x() + move, control->y());
        }
        for (const int id : area.labels)
            if (QWidget *label = staticControl(id))
                label->resize(kLabelWidth + growth + move, label->height());
        // Must come last: the edge and the label width above are computed from the old growth.
        growth += move;
    }
}

bool PicturePageBase::RefreshPictureTexts() {
    const bool complete = SetControlGroupTexts(m_groups);
    fitLabelColumns();
    // The lists are worded anew and keep the entries the user chose; shown again, the tab applies
    // the chosen port as it does after every change of tab.
    {
        // Must be made before the refill and live until it is over, so the choices are taken from
        // the old lists and put back into the new ones; the braces end its life at the right
        // moment.
        const KeptListChoices kept{list(QualityPortList), list(TemperatureList), list(PositionPortList)};
        FillPicturePortCombo();
    }
    return complete;
}

// Runs the same handling as a choice made by the user. With no entry chosen the index is -1 and
// nothing happens.
void PicturePageBase::SelectPicturePort() {
    QComboBox *ports = list(QualityPortList);
    if (ports && ports->currentIndex() >= 0)
        onListChosen(QualityPortList);
}

void PicturePageBase::SetInputPictureValue(int, int index, int value) {
    const int bar = QualityBar(index);
    // The bar is checked first because isOutrunValue uses it to index the sent values. That call
    // also consumes remembered values, so it must run exactly once for each answer.
    if (bar < 0 || isOutrunValue(bar, value))
        return;
    if (QSlider *s = trackBar(bar)) {
        const QSignalBlocker quiet(s);
        s->setValue(value);
    }
    // The box is written directly and not left to valueChanged. After a clear the bar stands at 0
    // with an empty box, so an answer of 0 would not change the slider and the box would stay
    // empty.
    if (QLineEdit *e = valueEdit(bar))
        e->setText(QString::number(value));
}

void PicturePageBase::SetOutputPictureValue(int, int index, int value) {
    if (index < 0 || index > 3)
        return;
    // The four position indexes are shown on the first set's bars; any other index has been turned
    // away above.
    const int bar = kFirstPositionBar + index;
    if (isOutrunValue(bar, value))
        return;
    if (QSlider *s = trackBar(bar)) {
        const QSignalBlocker quiet(s);
        s->setValue(value);
    }
    if (QLineEdit *e = valueEdit(bar))
        e->setText(QString::number(value));
}

// Returns all position bars of both sets to 0 with empty boxes. Dropping the sent values first
// means the next answer is shown as it comes, not weighed against values sent earlier. The drop
// covers the quality bars as well.
void PicturePageBase::ResetOutputPictureSliders() {
    forgetSentValues();
    for (int bar = kFirstPositionBar; bar < kTrackBars; ++bar) {
        if (QSlider *s = trackBar(bar)) {
            const QSignalBlocker quiet(s);
            s->setValue(0);
            s->update();
        }
        if (QLineEdit *e = valueEdit(bar))
            e->clear();
    }
}

// Covers every bar before the first position bar, so gains and offsets as well as the quality
// bars. The boxes are emptied because 0 here means that no value is known yet.
void PicturePageBase::clearQualityValues() {
    forgetSentValues();
    for (int bar = 0; bar < kFirstPositionBar; ++bar) {
        if (QSlider *s = trackBar(bar)) {
            const QSignalBlocker quiet(s);
            s->setValue(0);
        }
        if (QLineEdit *e = valueEdit(bar))
            e->clear();
    }
}

void PicturePageBase::RefuseForWall(MainWindow *window,
                                    bool post,
                                    const QString &boxCaption,
                                    const QString &postCaption) {
    const QString text = m_text("Notification_PortUsedInTVWall",
                                "Current port is used in Video Wall Mode, the settings cannot be changed");
    if (post && window) {
        // Queued, the box opens from the event loop after the calling handler has returned, which
        // matters when the caller is a slider's signal. The texts are captured by copy, and with
        // window as the context object Qt drops the call if the window is destroyed first. Without
        // a window, a posted request falls through to the immediate box.
        QMetaObject::invokeMethod(
            window,
            [window, text, postCaption] {
                window->ShowMessageBox(Forms::MsgIcon::Information, text, postCaption);
            },
            Qt::QueuedConnection);
        return;
    }
    Forms::MsgBox(text, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, boxCaption, 1, window);
}

PicturePageBase::PictureTarget PicturePageBase::QualityTarget() const {
    const QComboBox *ports = list(QualityPortList);
    // FillPortLists puts only outputs into this list, in order, so the entry number is the output
    // counted from 0, or -1 when nothing is chosen.
    return {ports ? ports->currentIndex() : -1, false};
}

PicturePageBase::PictureTarget PicturePageBase::PositionTarget(int inputs) const {
    const QComboBox *ports = list(PositionPortList);
    const int entry = ports ? ports->currentIndex() : -1;
    if (entry < 0)
        return {};
    // The list holds the inputs first and then the outputs. With 8 inputs, entry 3 is input 3 and
    // entry 10 is output 2, both counted from 0. The count passed here must be the one
    // FillPortLists was given, or outputs would be taken for inputs.
    return entry < inputs ? PictureTarget{entry, true} : PictureTarget{entry - inputs, false};
}

void PicturePageBase::FillPortLists(int inputs, int outputs, const QString &nameFormat, int listWidth) {
    const QString inputWord = m_text("String_Input", "Input");
    const QString outputWord = m_text("String_Output", "Output");
    QStringList outputNames;
    QStringList all;
    // Names count from 1 while targets count from 0, so the first entry reads 1 and stands for
    // port 0. In nameFormat the lower placeholder takes the word and the next one the number.
    for (int k = 1; k <= outputs; ++k)
        outputNames << nameFormat.arg(outputWord).arg(k);
    for (int k = 1; k <= inputs; ++k)
        all << nameFormat.arg(inputWord).arg(k);
    // Inputs before outputs is the order PositionTarget takes apart again.
    all << outputNames;
    FillPortCombo(list(QualityPortList), outputNames, 0, true, false, listWidth);
    FillPortCombo(
        list(TemperatureList),
        {m_text("String_Cool", "Cool"), m_text("String_Medium", "Medium"), m_text("String_Warm", "Warm")},
        0,
        false,
        false,
        listWidth);
    FillPortCombo(list(PositionPortList), all, 0, true, false, listWidth);
}

// The controls must exist before the lists are filled and the ranges set, since the later calls
// silently skip missing controls. The page starts with the gains disabled, all boxes empty, and
// the step buttons shown in place of the position bars.
void PicturePageBase::BuildPicturePage() {
    setMinimumSize(600, 400);
    CreatePictureControls();
    FillPicturePortCombo();
    EnablePictureGroups(false);
    InitPictureSliders(0);
    clearQualityValues();
    ShowPictureSliderSets(true);
}

// Lets a caller trigger the source reading without a click; any other id, or a parameter of 0, is
// ignored. It goes straight to pressButton and so does not ask the busy gate that onButton asks.
void PicturePageBase::Command(int id, int parameter) {
    if (parameter != 0 && id == SourceReadAll)
        pressButton(id);
}

void PicturePageBase::onButton(int id) {
    MainWindow *window = mainWindow();
    // A press is dropped when the window's gate refuses it. A page without a main window has no
    // gate, and the press goes through.
    if (window && !window->BusyGate())
        return;
    pressButton(id);
}

void PicturePageBase::pressButton(int id) {
    // A button asks for fresh values or changes them, so the answers that follow must be shown
    // even when they equal an older value sent from a bar.
    forgetSentValues();
    // The split rests on the numbering: all quality and colour buttons must have ids below
    // SourceReadAll, and the position buttons ids from it upwards.
    if (id < SourceReadAll)
        actOnQuality(id);
    else
        actOnPosition(id);
}

// For an output the text is fixed and the device is not asked. For an input the box is emptied
// before the request, so the previous port's source is not left standing while the answer is
// awaited.
void PicturePageBase::readSource(const PictureTarget &target) {
    if (!target.input) {
        sourceEdit()->setText(QStringLiteral("HDMI"));
        return;
    }
    sourceEdit()->clear();
    requestSourceType(target.port);
}

void PicturePageBase::actOnPosition(int id) {
    const PictureTarget t = positionTarget();
    if (t.port < 0)
        return;
    constexpr int kPositionIndexes = 4;
    constexpr int kFactoryValue = -1; ///< asks the device for the index's factory value
    // An input is read or reset with index 0 alone, an output with the four indexes 0 to 3.
    const int indexes = t.input ? 1 : kPositionIndexes;
    switch (id) {
    case SourceReadAll:
        readSource(t);
        return;
    case FirstSetReadAll:
    case SecondSetReadAll:
        for (int k = 0; k < indexes; ++k)
            sendPosition(t.port, true, t.input, k, 0);
        return;
    case FirstSetReset:
    case SecondSetReset:
        // A spliced panel's position belongs to the video wall, so the reset is refused before
        // anything is sent. This runs from a button, and the box is asked for at once rather than
        // posted.
        if (id == FirstSetReset && isSplicedPanel(t)) {
            refuseForWall(false);
            return;
        }
        // For an input, the second set's reset sends auto config with 1 in place of factory
        // values.
        if (id == SecondSetReset && t.input) {
            sendAutoConfig(t.port, true, 1);
            return;
        }
        for (int k = 0; k < indexes; ++k)
            sendPosition(t.port, false, t.input, k, kFactoryValue);
        return;
    case AutoConfigOn:
    case AutoConfigOff:
        sendAutoConfig(t.port, t.input, id == AutoConfigOn ? 1 : 0);
        return;
    default:
        break;
    }
    if (id >= FirstSetSteps && id < SecondSetSteps + 8) {
        // The second set's buttons step the same four indexes as the first set's.
        const int step = (id >= SecondSetSteps ? id - 8 : id) - FirstSetSteps;
        sendPositionStep(t.port, t.input, step / 2, step % 2 == 0);
    }
}

// Sends the position where a slider change ended to the port chosen in the list for that bar's
// area; with no port chosen nothing is sent. The value is remembered before it is sent, so that an
// answer finds it already in the list.
void PicturePageBase::onTrackEnd(int bar, int value) {
    const int index = BarIndex(bar);
    if (bar < kFirstPositionBar) {
        const Target t = QualityTarget();
        if (t.port >= 0) {
            rememberSent(bar, value);
            sendQuality(t.port, index, value);
        }
        return;
    }
    const Target t = positionTarget();
    if (t.port < 0)
        return;
    if (isSplicedPanel(t)) {
        // The bar already shows the refused position. Reading the index back asks for the value
        // the device holds, which SetOutputPictureValue can then show again. The refused value is
        // not remembered, as it was never sent, and the box is posted because this runs inside a
        // slider's signal.
        sendPosition(t.port, true, false, index, 0);
        refuseForWall(true);
        return;
    }
    rememberSent(bar, value);
    sendPosition(t.port, false, t.input, index, value);
}

void PicturePageBase::rememberSent(int bar, int value) {
    // A device that answers no set leaves nothing to forget by: the oldest go first.
    constexpr std::size_t kKept = 32;
    std::vector<int> &sent = m_sentValues[std::size_t(bar)];
    // With 32 values waiting, the 33rd pushes out the oldest, so the list stays bounded.
    if (sent.size() == kKept)
        sent.erase(sent.begin());
    sent.push_back(value);
}

// Tells whether an answer belongs to a value the user has since moved on from, and updates the
// list. With 10, 20, 30 sent, an answer of 10 returns true and leaves 20, 30; an answer of 30
// empties the list and is shown. A value that was never sent, such as 25, is taken as the device's
// own: it also empties the list and is shown.
bool PicturePageBase::isOutrunValue(int bar, int value) {
    std::vector<int> &sent = m_sentValues[std::size_t(bar)];
    if (sent.empty())
        return false;
    // The search leaves out the last entry, which is the value the bar shows now. The test for an
    // empty list above is what makes end() - 1 valid; with one entry the range is empty and the
    // search returns end() - 1, meaning not found.
    const auto superseded = std::find(sent.begin(), sent.end() - 1, value);
    if (value == sent.back() || superseded == sent.end() - 1) {
        sent.clear();
        return false;
    }
    // Values sent before the answered one go too, since answers are expected in the order of
    // sending.
    sent.erase(sent.begin(), superseded + 1);
    return true;
}

void PicturePageBase::forgetSentValues() {
    for (std::vector<int> &sent : m_sentValues)
        sent.clear();
}

// Connects the page to the hooks that deliver device answers and to the slot that refreshes it.
// Both are kept by address, so they must outlive the page or be unplugged first. Unplug before
// plugging into other hooks, because only the latest addresses are remembered.
void PicturePageBase::PlugPicturePage(PicturePageHooks &h,
                                      std::function<void()> &refreshSlot,
                                      std::function<void()> refresh) {
    m_hooks = &h;
    m_refreshSlot = &refreshSlot;
    h.ShowPictureControls = [this](bool hide) { ShowPictureControls(hide); };
    h.ShowPictureBoardControls = [this](int input, int type) { ShowPictureBoardControls(input, type); };
    h.SetInputPictureValue = [this](int p, int i, int v) { SetInputPictureValue(p, i, v); };
    h.SetOutputPictureValue = [this](int p, int i, int v) { SetOutputPictureValue(p, i, v); };
    h.ResetOutputPictureSliders = [this] { ResetOutputPictureSliders(); };
    refreshSlot = std::move(refresh);
}

// Empties every hook, not just the five set above, and the refresh slot. The addresses are then
// cleared, so a second call, such as the destructor's after an earlier unplug, does nothing.
void PicturePageBase::UnplugPicturePage() {
    if (m_hooks)
        *m_hooks = {};
    if (m_refreshSlot)
        *m_refreshSlot = {};
    m_hooks = nullptr;
    m_refreshSlot = nullptr;
}
