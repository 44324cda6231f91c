// frmMAIN built for the selected device model: caption, panels side by side, input and audio
// buttons in columns, the lists of the right-hand panels, the output column and the output
// selection.
#include "multiviewer/frm_main.h"

#include "common/bas_tongue.h"

#include "multiviewer/frm_main_pictures.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_window_geometry.h"
#include "multiviewer/window_state.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Geo = MainWindowGeometry;

namespace {

constexpr int kOutputButtons = 8;   // cmdOUT(0..7)
constexpr int kMsgNoModelName = 93; // "Неизвестно"

/// Sets the size of the window's client area, in twips: the window's own measures (its design
/// height, the panels' widths) are client measures, whatever frame the window manager adds.
void setWindowSize(QWidget *window, int width, int height) {
    // The size is fixed in both directions, so a caller that changes one measure must pass the
    // present value of the other, which clientWidth and clientHeight supply. Negative results are
    // raised to 0.
    window->setFixedSize(qMax(0, Forms::toPixels(width)), qMax(0, Forms::toPixels(height)));
}

int clientWidth(const QWidget *window) {
    return Forms::toTwips(window->width());
}

int clientHeight(const QWidget *window) {
    return Forms::toTwips(window->height());
}

} // namespace

// Fits the whole window to the current model and can be run again for another one. The height is
// settled here and the width in placePanels, each keeping the other's present value. Steps that
// start from design measures, or hide everything before showing a part, keep a second run from
// building on what the first one left.
void frmMAIN::RebuildForModel() {
    SimInitTable();
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // The record of no model has no name of the device: it is named in the interface's language.
    const QString modelName = &m == &s.gModels[0] ? basTONGUE::gMSG(kMsgNoModelName) : m.Name;
    setCaption(!s.gCmdTitle.isEmpty() ? s.gCmdTitle
                                      : WindowState::g().gProgramTitle + QStringLiteral(" - ") + modelName);
    const Geo::Decisions d = Geo::Decide();
    for (QWidget *panel : {static_cast<QWidget *>(FrameWIN),
                           static_cast<QWidget *>(FrameSRC),
                           static_cast<QWidget *>(FrameLAYOUT)})
        panel->setEnabled(d.model);
    labWARN1->setVisible(!d.model);
    // The reduced height is taken from this initial value, not from the present one; otherwise
    // each rebuild would cut off another row as high as cmdSETTINGS.
    const int height = WindowState::g().gInitialHeight;
    if (d.model) {
        FrameCOMM->setVisible(s.gPollConnection != 0);
        if (s.gSetupMode == 0 && s.gUserShowLog == 0)
            setWindowSize(this, clientWidth(this), height - Forms::Height(cmdSETTINGS));
    } else {
        FrameCOMM->hide();
        FramePRESETS->hide();
        setWindowSize(this, clientWidth(this), height);
    }
    // The frame may still mark a button of the previous model; SelectOutput places it and shows it
    // again.
    red_box_output->hide();
    FrameOUTS->setVisible(d.severalOutputs);
    if (d.severalOutputs) {
        FillOutputButtons(1);
        for (int k = 1; k <= m.outputCount(); ++k) {
            // The cells are created on demand, one per output, and this method does not remove
            // them. The exists tests keep a rebuild from adding a cell twice, and after a change
            // to a model with fewer outputs there can be more cells than outputs.
            if (!imgCELL.exists(k))
                add(imgCELL, k, {240, 960, 640, 360}, FrameWIN)->setScaledContents(true);
            if (!labCELL.exists(k)) {
                QLabel *number = add(labCELL, k, {240, 960, 640, 255}, FrameWIN);
                number->setAlignment(Qt::AlignCenter);
                QFont font = number->font();
                font.setBold(true);
                number->setFont(font);
            }
        }
    }
    placePanels();
    fillTestPatterns(d.testPatterns);
    cmdSETTINGS->setVisible(s.gSetupMode != 0);
    // A first setting for all variant buttons. Outside setup mode showPresetsAndSlots sets them
    // again by the number of slots the user may see, so it has to run after this loop.
    for (const auto &[index, button] : cmdVARIANT)
        button->setVisible(s.gSetupMode != 0 || s.gUserAllowAlterLayouts != 0);
    showPresetsAndSlots();
}

// Collects the panel widths, lets PlacePanels work out the positions, then applies them. Panels
// that stay hidden are positioned as well, but only visible ones have their contents laid out.
void frmMAIN::placePanels() {
    const Geo::Decisions d = Geo::Decide();
    Geo::Measures measures;
    measures.outputs = Forms::Width(FrameOUTS);
    measures.windows = Forms::Width(FrameWIN);
    // FrameSRC and FrameAUDIO are resized below, so their own widths are no measure for the next
    // build. Invisible controls that keep their size serve as rulers for the narrow and wide
    // forms, and others for the gaps and margins.
    measures.inputsNarrow = Forms::Width(mark1);
    measures.inputsWide = Forms::Width(mark2);
    measures.audioNarrow = Forms::Width(mark1_A);
    measures.audioWide = Forms::Width(mark2_A);
    measures.microphones = Forms::Width(FrameAUDIOMIC);
    measures.volume = Forms::Width(FrameAUDIOVOL);
    measures.kvm = Forms::Width(FrameKVM);
    measures.layoutPanel = InitialLayoutWidth;
    measures.settings = Forms::Width(FrameSETTINGS);
    measures.test = Forms::Width(FrameTEST);
    measures.gap = Forms::Width(zazor);
    measures.settingsMargin = Forms::Width(mark3);
    measures.windowMargin = Forms::Width(mark4);
    const Geo::Placement p = Geo::PlacePanels(d, measures);

    Forms::setLeft(FrameWIN, p.windowsLeft);
    Forms::setLeft(FrameSRC, p.inputsLeft);
    Forms::setWidth(FrameSRC, p.inputsWidth);
    layOutInputButtons();
    Forms::setLeft(FrameAUDIO, p.audioLeft);
    FrameAUDIO->setVisible(d.audio);
    if (d.audio) {
        Forms::setWidth(FrameAUDIO, p.audioWidth);
        layOutAudioPanel();
    }
    Forms::setLeft(FrameAUDIOMIC, p.microphonesLeft);
    FrameAUDIOMIC->setVisible(d.microphones);
    if (d.microphones)
        fillMicrophonePanel();
    Forms::setLeft(FrameAUDIOVOL, p.volumeLeft);
    FrameAUDIOVOL->setVisible(d.volume);
    Forms::setLeft(FrameKVM, p.kvmLeft);
    showKVMPanel(d.kvm);
    Forms::setLeft(FrameLAYOUT, p.layoutLeft);
    Forms::setLeft(FrameSETTINGS, p.settingsLeft);
    Forms::setLeft(FrameTEST, p.testLeft);
    setWindowSize(this, p.windowWidth, clientHeight(this));
    Forms::setWidth(labX, p.windowWidth - 120);
}

// Places the input buttons and names on a grid whose origin is button 0, which itself is not
// moved. The row pitch is taken from the output buttons, so the rows of both columns have the same
// spacing. The column pitch and the full name width come from the values kept from the design,
// because this method changes the positions and widths they could be measured from.
void frmMAIN::layOutInputButtons() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const int rowPitch = Forms::Top(cmdOUT(1)) - Forms::Top(cmdOUT(0));
    const int columnPitch = InputColumnPitch;
    const int labelOffset = Forms::Left(labSRC(0)) - Forms::Left(cmdSRC(0));
    // At most nine inputs get a spot, however many the model has.
    const QList<Geo::GridSpot> spots = Geo::InputButtonSpots(qMin(m.inputCount(), 9), m.ShowInputsInARow);
    for (int i = 1; i < spots.size(); ++i) {
        QPushButton *button = cmdSRC(i);
        Forms::Move(button,
                    Forms::Left(cmdSRC(0)) + columnPitch * spots[i].column,
                    Forms::Top(cmdSRC(0)) + rowPitch * spots[i].row);
        Forms::Move(labSRC(i), Forms::Left(button) + labelOffset, Forms::Top(button) + 80);
    }
    // A name as designed reaches under the button of the next column on its row, where a click
    // aimed at that button would find the name: its box ends where that button begins.
    for (int i = 0; i < spots.size(); ++i) {
        const Geo::GridSpot next{spots[i].row, spots[i].column + 1};
        // The name starts labelOffset to the right of its button and the next button starts
        // columnPitch to the right. With a pitch of 1500 and an offset of 600, for example, a
        // width of 900 ends exactly at the next button. Without a neighbour the designed width is
        // put back, since an earlier build may have narrowed it.
        Forms::setWidth(labSRC(i), spots.contains(next) ? columnPitch - labelOffset : InputLabelWidth);
    }
}

void frmMAIN::layOutAudioPanel() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // Everything optional is hidden first and shown again only where this model has it, so no
    // button of a previous model with more inputs remains. Button 100, the sound of window 1,
    // needs no input of its own and is shown for every model.
    cmdMAIN_MUTE->hide();
    for (const auto &[index, button] : cmdSRC_AUDIO)
        button->hide();
    lstLIN->hide();
    cmdSRC_AUDIO(100)->show();
    const int rowPitch = Forms::Top(cmdOUT(1)) - Forms::Top(cmdOUT(0));
    const int columnPitch = Forms::Width(cmdSRC_AUDIO(0)) + 80;
    const int top = Forms::Top(cmdSRC_AUDIO(0));
    const int left = Forms::Left(cmdSRC_AUDIO(0));
    const Geo::AudioSpots spots = Geo::AudioButtonSpots(qMin(m.inputCount(), 9), m.ShowInputsInARow);
    for (int i = 0; i < spots.inputs.size(); ++i) {
        Forms::Move(cmdSRC_AUDIO(i),
                    left + columnPitch * spots.inputs[i].column,
                    top + rowPitch * spots.inputs[i].row);
        cmdSRC_AUDIO(i)->show();
    }
    // The line input button and its list take their places even when the model has no line inputs;
    // they then simply stay hidden.
    Forms::Move(
        cmdSRC_AUDIO(101), left + columnPitch * spots.lineInput.column, top + rowPitch * spots.lineInput.row);
    Forms::Move(lstLIN, left + columnPitch * spots.lineList.column, top + rowPitch * spots.lineList.row);
    if (m.LineInputsNumber > 0) {
        lstLIN->clear();
        for (int i = 1; i <= m.LineInputsNumber; ++i)
            lstLIN->addItem(QString::number(i));
        // The remembered line input counts from 1, the rows from 0, and the result is held within
        // the list: with 5 remembered and two line inputs, 4 is cut to row 1, which shows "2". A
        // remembered 0 selects the first row.
        lstLIN->setCurrentIndex(qBound(0, MAIN::g().gCurrentLineInput - 1, m.LineInputsNumber - 1));
        lstLIN->show();
        cmdSRC_AUDIO(101)->show();
        cmdMAIN_MUTE->show();
    }
    cmdSRC_AUDIO(102)->setVisible(Geo::Decide().kvmSound);
}

void frmMAIN::fillMicrophonePanel() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    lstMIC->clear();
    for (int k = 1; k <= m.MicsNumber; ++k)
        lstMIC->addItem(QStringLiteral("Mic %1").arg(k));
    lstMIC->setCurrentIndex(0);
    // Entry 0 of Duckings is not a choice, so a list of size 1 offers nothing, and the label and
    // the list are hidden.
    const bool duckings = m.Duckings.size() > 1;
    if (duckings) {
        lstDUCKING->clear();
        for (int i = 1; i < m.Duckings.size(); ++i)
            lstDUCKING->addItem(m.Duckings.at(i).toLower());
        selectDucking(m.DefaultDucking);
    }
    labDUCKING->setVisible(duckings);
    lstDUCKING->setVisible(duckings);
    // The panel shows what the device reports (the poll redraws it), not the model's defaults.
    askMicState();
}

// Does more than show the panel. When it is shown, the device is asked for its roaming state. When
// it is hidden because the user has no right to it, though the model has KVM, the mode laid down
// for that user is sent instead, on every rebuild.
void frmMAIN::showKVMPanel(bool shown) {
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    FrameKVM->setVisible(shown);
    if (shown) {
        SendCommandList(QStringLiteral("GET USB ROAMING"));
        return;
    }
    if (m.KVM == 0 || s.gUserShowKVM != 0)
        return;
    const QString mode = s.gUserForceKVMMode;
    if (mode == u"AUTO")
        SendCommandList(QStringLiteral("SET USB ROAMING ON"));
    else if (mode.size() == 4 && mode.startsWith(u"WIN") && mode.at(3) >= u'1' && mode.at(3) <= u'4')
        SendCommandList(QStringLiteral("SET USB ROAMING OFF|SET KVM ") + mode);
}

void frmMAIN::fillTestPatterns(bool shown) {
    FrameTEST->setVisible(shown);
    if (!shown)
        return;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const auto fill = [](QComboBox *list, const QStringList &entries, const QString &preset) {
        list->clear();
        // Entry 0 is skipped, so row i - 1 holds entry i, and selTEST_Click counts on this when it
        // turns a row back into an entry. The star marks the model's default on the screen only.
        for (int i = 1; i < entries.size(); ++i) {
            const bool isDefault = entries.at(i) == preset;
            list->addItem(entries.at(i) + (isDefault ? QStringLiteral("  *") : QString()));
            if (isDefault)
                list->setCurrentIndex(i - 1);
        }
    };
    fill(lstTESTTYPE, m.TestPatterns, m.DefaultTestPattern);
    fill(lstTESTRES, m.TestTimings, m.DefaultTestTiming);
}

void frmMAIN::showPresetsAndSlots() {
    const MAIN::Globals &s = MAIN::g();
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    const bool presets = m.Presets >= 1 && (s.gSetupMode != 0 || s.gUserShowPresets != 0);
    FramePRESETS->setVisible(presets);
    if (presets) {
        FillPresetList();
        cmdPRESETS->setVisible(s.gSetupMode != 0 || s.gUserAllowAlterPresets != 0);
        FramePRESETS->raise();
    }
    // In setup mode the slots and their variant buttons stay as they are; the user's limits below
    // do not apply.
    if (s.gSetupMode != 0)
        return;
    for (int slot = 0; slot <= 3; ++slot) {
        // gUserLayoutVariants is the highest slot the user may see: 1 shows slots 0 and 1 and
        // hides 2 and 3, and 0 leaves only the first. The description is only ever hidden here,
        // not shown, and slot 0 has no variant button to set.
        const bool shown = s.gUserLayoutVariants >= slot;
        cmdLAYOUT(slot)->setVisible(shown);
        imgLAYOUT(slot)->setVisible(shown);
        if (!shown)
            txtDESCR(slot)->hide();
        if (slot >= 1)
            cmdVARIANT(slot)->setVisible(shown && s.gUserAllowAlterLayouts != 0);
    }
}

void frmMAIN::FillOutputButtons(int plain) {
    // All buttons are reset first, because the new list may be shorter than the old one. The
    // matrix picture set here is what a button keeps when addOutputButton finds neither a wall nor
    // a layout for it.
    for (int k = 0; k < kOutputButtons; ++k) {
        cmdOUT(k)->hide();
        cmdOUT(k)->setIcon(QIcon(imgMODE_MATRIX->pixmap()));
        labOUT(k)->hide();
    }
    // Clears the old assignments to 0, none, so that SelectOutput cannot match a button that is no
    // longer in use.
    OutputOfButton.fill(0);
    int b = 0;
    for (const Geo::OutputButton &button : Geo::OutputButtons(plain != 0))
        addOutputButton(button, b);
}

// Fills the next free button and moves b on, so b is both the position and the count. Once all
// eight buttons are taken, further faces are dropped.
void frmMAIN::addOutputButton(const MainWindowGeometry::OutputButton &face, int &b) {
    if (b >= kOutputButtons)
        return;
    QPushButton *button = cmdOUT(b);
    button->setToolTip(face.toolTip);
    if (face.wall)
        button->setIcon(QIcon(imgMODE_WALL->pixmap()));
    else if (face.layout > 0)
        button->setIcon(QIcon(MainPictures::LayoutPicture(face.layout, true, button->iconSize())));
    button->show();
    labOUT(b)->setText(face.caption);
    labOUT(b)->setToolTip(face.toolTip);
    labOUT(b)->show();
    // SelectOutput searches this table to find the button to mark, so it has to be filled together
    // with the face.
    OutputOfButton[b] = face.output;
    ++b;
}

void frmMAIN::SelectOutput(int n) {
    // Set before readWindowsAnew at the end, which reads whatever output is current at that time.
    MAIN::g().gCurOutput = n;
    // A video wall has one button for several outputs, so the search uses the output its button
    // stands for, not n itself. When no button carries that output, i stays 0 and the first button
    // is marked.
    const int output = Geo::ButtonOutput(n);
    int i = 0;
    for (int b = 0; b < kOutputButtons; ++b) {
        if (OutputOfButton[b] == output) {
            i = b;
            break;
        }
    }
    Forms::setTop(red_box_output, Forms::Top(cmdOUT(i)) - 50);
    red_box_output->show();
    // Behind its siblings the frame shows only around the button, which stays uncovered and keeps
    // receiving the clicks.
    red_box_output->lower();
    // The panels show the output's windows once the device has reported them.  With several
    // outputs they wait hidden; the one output of a one-output device keeps its layout slots.
    if (MAIN::CurrentModel().outputCount() > 1) {
        for (QWidget *panel : {static_cast<QWidget *>(FrameWIN),
                               static_cast<QWidget *>(FrameSRC),
                               static_cast<QWidget *>(FrameAUDIO),
                               static_cast<QWidget *>(FrameLAYOUT)})
            panel->hide();
    }
    readWindowsAnew();
}
