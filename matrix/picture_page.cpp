/*
 * Applies the matrix program's port tables to the shared picture page and turns the page's
 * requests into device commands. The quality target is looked up among the outputs, while the
 * position target can be an input or an output. The board type in the port's record decides which
 * groups, sliders and buttons are enabled. Choosing a port clears the old values and sets the
 * controls again; for a position input it also asks the device for its signal or source, provided
 * a link is open.
 */
#include "matrix/picture_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"
#include "matrix/switching_context.h"

#include "switcher/device/command_set.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/port_combo.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace {

constexpr int kListWidth = 110;
constexpr int kQualityIndexes = 4;

QString SourceName(int type) {
    return BoardType::Names().value(type);
}

} // namespace

PicturePage::PicturePage(MatrixApp &app, QWidget *parent)
    : PicturePageBase(
          [&app](const char *key, const char *english) {
              return app.dispatcher.hooks.mainWindow.LanguageText(QString::fromLatin1(key),
                                                                  QString::fromUtf8(english));
          },
          parent),
      m_app(app) {
    // The controls must exist before their visibility is set and before a hook can call into the
    // page.
    BuildPicturePage();
    ShowPictureControls(app.state.smallMatrix);
    // The order matters: SelectPicturePort sets the quality group for the board, then
    // ShowPictureRangesByBoard replaces that only for a UHD board and returns early for the
    // others.
    PlugPicturePage(app.dispatcher.hooks.picturePage, app.pageHooks.RefreshPictureSelection, [this] {
        SelectPicturePort();
        ShowPictureRangesByBoard();
    });
}

// Uses the port counts and the small-matrix flag as they are at this call.
void PicturePage::FillPicturePortCombo() {
    FillPortLists(m_app.tables.gi_InputNum, m_app.tables.gi_OutputNum, QStringLiteral("%1 %2"), kListWidth);
    InitPictureSliders(1);
    ShowPictureControls(m_app.state.smallMatrix);
}

// ---- targets --------------------------------------------------------------------------------------

PicturePage::Target PicturePage::positionTarget() const {
    return PositionTarget(m_app.tables.gi_InputNum);
}

// A port without a record falls back to the plain kind of its side, Output or Input, so callers
// get a usable kind even before the tables are filled.
PicturePage::TargetKind PicturePage::positionKind() const {
    const Target t = positionTarget();
    if (!t.input) {
        const OutputPortRecord *out = m_app.tables.output(t.port);
        return out && BoardType::IsDirect(out->boardType) ? TargetKind::DirectOutput : TargetKind::Output;
    }
    const InputPortRecord *in = m_app.tables.input(t.port);
    return in && in->boardType == BoardType::kVga ? TargetKind::VgaInput : TargetKind::Input;
}

// Only an output can be spliced; with no IsPanelSpliced callback set, the answer is false.
bool PicturePage::isSplicedPanel(const Target &target) const {
    const auto &seam = m_app.switching->seams.IsPanelSpliced;
    return !target.input && seam && seam(target.port);
}

// ---- the page's operations ------------------------------------------------------------------------

void PicturePage::EnablePictureControlsByPort(int output) {
    // Only a known direct board turns the quality group off; an output without a record keeps it
    // on.
    const OutputPortRecord *out = m_app.tables.output(output);
    EnableQualityGroup(!(out && BoardType::IsDirect(out->boardType)));
}

void PicturePage::ShowPictureRangesByBoard() {
    const Target t = QualityTarget();
    const OutputPortRecord *out = m_app.tables.output(t.port);
    if (!out || !BoardType::IsUhd(out->boardType))
        return;
    // Everything is disabled first, then the quality group alone is set again by the board, before
    // the sliders take their UHD ranges.
    EnablePictureGroups(false);
    EnablePictureControlsByPort(t.port);
    ShowUhdQualityRanges();
}

void PicturePage::SelectPicturePort() {
    EnablePictureControlsByPort(QualityTarget().port);
}

void PicturePage::RefreshPicturePosition() {
    const TargetKind kind = positionKind();
    const bool input = kind == TargetKind::VgaInput || kind == TargetKind::Input;
    const bool o = kind == TargetKind::Output;
    const bool od = kind == TargetKind::DirectOutput;
    const bool vga = kind == TargetKind::VgaInput;
    ShowPictureSliderSets(input);
    const Target t = positionTarget();
    if (QLineEdit *source = sourceEdit()) {
        // An input shows the name of its board type, or nothing when it has no record; an output
        // shows HDMI whatever its board.
        const InputPortRecord *in = t.input ? m_app.tables.input(t.port) : nullptr;
        source->setText(t.input ? (in ? SourceName(in->boardType) : QString()) : QStringLiteral("HDMI"));
    }
    if (QWidget *title = staticControl(FirstSetTitle))
        SetControlText(
            title,
            input ? m_text("String_Overscan_Fine_Tune",
                           "Input board: CVBS or Component picture position adjust")
                  : m_text("String_Overscan_Fine_Tune_OutputBoard", "Output board: picture position adjust"));
    // An output's first set moves by its track bars, a VGA input's second set by its steps.
    EnablePositionSets({.labels = o, .bars = o, .steps = false},
                       {.labels = vga, .bars = false, .steps = vga});
    // For example, a direct output gets only the second set's read button and the automatic
    // configuration, and a VGA input only the second set's steps and reset. The automatic
    // configuration is off for VGA inputs alone.
    enable(button(FirstSetReadAll), o);
    enable(button(FirstSetReset), o);
    enable(button(SecondSetReadAll), o || od);
    enable(button(SecondSetReset), vga);
    for (QWidget *w : {button(AutoConfigOn), button(AutoConfigOff), staticControl(AutoConfigLabel)})
        enable(w, o || od || kind == TargetKind::Input);
    // A repaint is requested only when the target changes to or from a VGA input; m_lastVga
    // remembers the previous answer.
    if (vga != m_lastVga)
        update();
    m_lastVga = vga;
}

void PicturePage::ShowPictureBoardControls(int input, int) {
    // Outside the small matrix the position controls are refreshed whichever input is named. On a
    // small matrix only the chosen input counts: with input 3 chosen, a call for input 5 leaves
    // the position controls as they are.
    if (!m_app.state.smallMatrix) {
        ShowPictureControls(false);
        RefreshPicturePosition();
        return;
    }
    const Target t = positionTarget();
    if (t.input && t.port == input)
        RefreshPicturePosition();
    ShowPictureControls(true);
}

// ---- user actions ---------------------------------------------------------------------------------

MainWindow *PicturePage::mainWindow() const {
    return m_app.mainWindow.get();
}

void PicturePage::refuseForWall(bool post) {
    MainWindow *window = m_app.mainWindow.get();
    RefuseForWall(
        window, post, QStringLiteral("Picture Settings"), window ? window->windowTitle() : QString());
}

void PicturePage::actOnQuality(int id) {
    const Target t = QualityTarget();
    // A negative port means that there is no target, and it must not reach the byte cast below.
    if (t.port < 0)
        return;
    // Both buttons send one command for each quality index from 0 to 3: a read with value 0, or
    // for the reset a write with value -1. Other ids send nothing.
    if (id == QualityReadAll || id == QualityReset)
        for (int k = 0; k < kQualityIndexes; ++k)
            m_app.commands.SendInputPicture(
                std::uint8_t(t.port), id == QualityReadAll, false, k, id == QualityReadAll ? 0 : -1);
}

void PicturePage::onListChosen(int id) {
    if (id == QualityPortList) {
        const Target t = QualityTarget();
        EnablePictureGroups(false);
        EnablePictureControlsByPort(t.port);
        // The sliders get either the UHD ranges or the ordinary set-up, so ranges from the
        // previously chosen board do not linger.
        const OutputPortRecord *out = m_app.tables.output(t.port);
        if (out && BoardType::IsUhd(out->boardType))
            ShowPictureRangesByBoard();
        else
            InitPictureSliders(0);
        // The shown values belonged to the previous port, so they are emptied last, after the
        // ranges are set.
        clearQualityValues();
    } else if (id == PositionPortList) {
        choosePositionPort();
    }
}

void PicturePage::choosePositionPort() {
    for (int bar = kFirstPositionBar; bar < kTrackBars; ++bar) {
        if (QSlider *s = trackBar(bar)) {
            // Without the blocker, setting the slider to 0 would emit its change signal as if the
            // user had moved it, and connected slots would act on the newly chosen port.
            const QSignalBlocker quiet(s);
            s->setValue(0);
        }
        valueEdit(bar)->clear();
    }
    sourceEdit()->clear();
    RefreshPicturePosition();
    const Target t = positionTarget();
    // Outputs are not queried, since their source text is fixed. For an input one open link is
    // enough, serial or network.
    if (!t.input || (!m_app.links.isSerialOpen() && !m_app.links.isNetworkOpen()))
        return;
    // While the signal rows are live, the query goes through them; otherwise the page reads the
    // source itself.
    if (m_app.signalPages && m_app.signalPages->rows().live())
        m_app.signalPages->rows().ReadPortSignal(t.port, true);
    else
        readSource(t);
}

void PicturePage::sendQuality(int port, int index, int value) {
    // The port travels as one byte, so a number outside 0 to 255 would wrap: 256 would address
    // port 0.
    m_app.commands.SendInputPicture(std::uint8_t(port), false, false, index, value);
}

void PicturePage::sendPosition(int port, bool read, bool input, int index, int value) {
    m_app.commands.SendOutputPicture(std::uint8_t(port), read, input, index, value);
}

void PicturePage::requestSourceType(int input) {
    m_app.commands.SendPortType(std::uint8_t(input), true, true, true, 0, true);
}

void PicturePage::sendAutoConfig(int port, bool input, int value) {
    m_app.commands.SendCmdB5(std::uint8_t(port), false, input, std::uint8_t(value));
}

void PicturePage::sendPositionStep(int port, bool input, int index, bool up) {
    // A step carries only its direction, 1 for up and 0 for down, where sendPosition carries a
    // value.
    m_app.commands.SendOutputPictureStep(std::uint8_t(port), false, input, index, up ? 1 : 0);
}

void InstallPicturePage(MatrixApp &app) {
    // Only the maker is registered here; the page is constructed when the maker is called.
    app.setPageFactory(MatrixWindow::Picture,
                       [&app](QWidget *parent) -> QWidget * { return new PicturePage(app, parent); });
}
