/*
 * Ties the shared picture page to this program's ports and links. Each list choice becomes a
 * Target, the port's board code is looked up in the port tables, and that code decides which
 * controls act. Quality concerns outputs, while position takes an input or an output, so the two
 * lists are handled apart. The page's own commands leave through send(), and board changes come
 * back through the hooks plugged in by the constructor. Apart from m_vgaInput nothing about the
 * port is kept here, so the tables must be up to date before a refresh is asked for.
 */
#include "videowall/videowall_picture_page.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_port_rows.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/port_combo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace {

using namespace VideoWallCommands;

constexpr int kListWidth = 110;
constexpr int kDefaultValue = -1; ///< asks the unit for the item's factory value

/// The 4K output boards whose quality takes the 4K ranges (not 12).
bool Has4kRanges(int type) {
    // Relies on the codes being consecutive, 9 to 11. The -1 that outputBoard gives for an output
    // without a record falls outside.
    return type >= BoardType::kUhdHdmi && type <= BoardType::kUhdHdmi14;
}

} // namespace

// The base is constructed before m_app is set, so the text lookup captures the app parameter
// instead of going through the member.
VideoWallPicturePage::VideoWallPicturePage(VideoWallApp &app, QWidget *parent)
    : PicturePageBase(
          [&app](const char *key, const char *english) {
              return app.languageText(QString::fromLatin1(key), QString::fromUtf8(english));
          },
          parent),
      m_app(app) {
    // Built here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides. The hooks are plugged in afterwards, so they find the controls made.
    BuildPicturePage();
    PlugPicturePage(app.dispatcher.hooks.picturePage, app.pageHooks.RefreshPictureSelection, [this] {
        SelectPicturePort();
        ShowPicture4kControls();
    });
}

void VideoWallPicturePage::FillPicturePortCombo() {
    FillPortLists(
        m_app.state.ports.inputCount(), m_app.state.ports.outputCount(), QStringLiteral("%1%2"), kListWidth);
    InitPictureSliders(1);
    ShowPictureControls(m_app.state.gbPictureOnly);
}

// ---- targets ---------------------------------------------------------------------------------

VideoWallPicturePage::Target VideoWallPicturePage::positionTarget() const {
    return PositionTarget(m_app.state.ports.inputCount());
}

// Gives -1 for an output without a record, which is also the answer when no port is chosen;
// callers compare the code without a check of their own.
int VideoWallPicturePage::outputBoard(int output) const {
    const VideoWallProgram::OutputPortRecord *out = m_app.state.ports.output(output);
    return out ? out->boardType : -1;
}

// Only an output can be a panel of the wall. The hook is tested before it is called, so as long as
// none is plugged in no output counts as spliced.
bool VideoWallPicturePage::isSplicedPanel(const Target &target) const {
    const auto &inWall = m_app.pageHooks.IsOutputInWall;
    return !target.input && target.port >= 0 && inWall && inWall(target.port);
}

// ---- the page's operations -------------------------------------------------------------------

void VideoWallPicturePage::EnablePictureControlsByPort(int output) {
    EnableQualityGroup(!BoardType::IsDirect(outputBoard(output)));
}

// Leaves the page alone unless the board is 9 to 11. Otherwise the groups go off first and the
// quality group is then set by the board; the other way round it would end up off. Board 10, for
// example, is not a pass-through board, so its quality rows act with the 4K ranges.
void VideoWallPicturePage::ShowPicture4kControls() {
    const Target t = QualityTarget();
    if (!Has4kRanges(outputBoard(t.port)))
        return;
    EnablePictureGroups(false);
    EnablePictureControlsByPort(t.port);
    ShowUhdQualityRanges();
}

QString VideoWallPicturePage::positionTitle(bool input) const {
    return input
               ? m_text("String_Overscan_Fine_Tune", "Input board: CVBS or Component picture position adjust")
               : m_text("String_Overscan_Fine_Tune_OutputBoard", "Output board: picture position adjust");
}

// Works from the port tables alone: the board code gives the source text, then which of the two
// position sets acts. An input without a record gets code -1 and is treated as not VGA.
void VideoWallPicturePage::UpdatePictureControls() {
    const Target t = positionTarget();
    const bool wasVga = m_vgaInput;
    bool marked = false;
    if (t.input) {
        const VideoWallProgram::InputPortRecord *in = m_app.state.ports.input(t.port);
        const int type = in ? in->boardType : -1;
        sourceEdit()->setText(VideoWallProgram::InputSourceName(type));
        m_vgaInput = type == BoardType::kVga;
    } else {
        sourceEdit()->setText(QStringLiteral("HDMI"));
        m_vgaInput = false;
        marked = BoardType::IsDirect(outputBoard(t.port));
    }
    ShowPictureSliderSets(t.input);
    // The two sets never act together. A VGA input gives first = false and second = true; an
    // output on a pass-through board such as 13 gives false for both; other ports get the first
    // set only.
    const bool first = !m_vgaInput && !marked;
    const bool second = m_vgaInput;
    EnablePositionSets({first, first, first}, {second, second, second});
    // These two buttons work for outputs only: an input that is not VGA has the first set's
    // sliders but not its read and reset buttons.
    enable(button(FirstSetReadAll), first && !t.input);
    enable(button(FirstSetReset), first && !t.input);
    enable(button(SecondSetReadAll), first && !t.input);
    enable(button(SecondSetReset), second);
    for (QWidget *w : {button(AutoConfigOn), button(AutoConfigOff), staticControl(AutoConfigLabel)})
        enable(w, first);
    if (QWidget *title = staticControl(FirstSetTitle))
        SetControlText(title, positionTitle(t.input));
    if (wasVga != m_vgaInput)
        update();
}

// The board type passed in is not used, because UpdatePictureControls reads it again from the port
// tables; they must hold the new type before this call. In picture-only mode the controls are
// redone only if the chosen position port is this input, and ShowPictureControls then has the last
// word on what is visible.
void VideoWallPicturePage::RefreshPicturePage(int input, int) {
    const bool pictureOnly = m_app.state.gbPictureOnly;
    ShowPictureControls(pictureOnly);
    const Target t = positionTarget();
    if (t.input && t.port == input)
        UpdatePictureControls();
    if (!pictureOnly)
        UpdatePictureControls();
    else
        ShowPictureControls(pictureOnly);
}

// ---- user actions ----------------------------------------------------------------------------

MainWindow *VideoWallPicturePage::mainWindow() const {
    return m_app.mainWindow.get();
}

// False means that the command was invalid, and so never reached the links, or that the links did
// not take it. actOnQuality uses this answer to end a series.
bool VideoWallPicturePage::send(const DeviceCommand &command) {
    return command.isValid() && m_app.links.SendCommand(command);
}

void VideoWallPicturePage::refuseForWall(bool post) {
    RefuseForWall(
        m_app.mainWindow.get(),
        post,
        windowTitle(),
        m_app.languageText(QStringLiteral("String_AppName"), QStringLiteral("Video Wall Controller")));
}

// A button stands for a run of consecutive item numbers, sent as one command per item. GainReset,
// for example, sends items 5, 6 and 7, each with value -1, and GainReadAll asks for the same three
// with value 0. With no output chosen nothing is sent.
void VideoWallPicturePage::actOnQuality(int id) {
    const ChainTable &chain = m_app.state.chain;
    const Target t = QualityTarget();
    if (t.port < 0)
        return;
    // The quality items of each button: brightness to sharpness, the gains, the offsets.
    const auto quality = [&](int first, int last, bool read) {
        // Stops at the first item that cannot be sent, so a closed link costs one failed attempt
        // and not one per item; the items already sent stay sent.
        for (int item = first; item <= last; ++item)
            if (!send(InputPicture(chain, t.port, read, false, item, read ? 0 : kDefaultValue)))
                return;
    };
    switch (id) {
    case QualityReadAll:
        quality(0, 3, true);
        return;
    case GainReadAll:
        quality(5, 7, true);
        return;
    case OffsetReadAll:
        quality(8, 10, true);
        return;
    case TemperatureReadAll:
        quality(4, 4, false);
        return;
    case QualityReset:
        quality(0, 3, false);
        return;
    case GainReset:
        quality(5, 7, false);
        return;
    case OffsetReset:
        quality(8, 10, false);
        return;
    default:
        return;
    }
}

void VideoWallPicturePage::onListChosen(int id) {
    if (id == QualityPortList) {
        const Target t = QualityTarget();
        EnablePictureGroups(false);
        EnablePictureControlsByPort(t.port);
        if (Has4kRanges(outputBoard(t.port)))
            ShowPicture4kControls();
        else
            InitPictureSliders(0);
        // The values still shown belong to the output chosen before.
        clearQualityValues();
        return;
    }
    if (id != PositionPortList)
        return;
    // The source text is cleared before UpdatePictureControls, which writes the new port's source
    // into the same field; clearing it later would wipe that out.
    ResetOutputPictureSliders();
    sourceEdit()->clear();
    UpdatePictureControls();
    const Target t = positionTarget();
    // Only an input's signal is read, and only over an open serial or network link.
    if (!t.input || (!m_app.links.isSerialOpen() && !m_app.links.isNetworkOpen()))
        return;
    // The cast gives null when the Settings window is not made or is some other widget, and the
    // read is then left out.
    if (auto *settings = dynamic_cast<SettingsPage *>(m_app.page(VideoWallWindow::Settings)))
        settings->ReadPortSignal(t.port, true);
}

void VideoWallPicturePage::sendQuality(int port, int index, int value) {
    send(InputPicture(m_app.state.chain, port, false, false, index, value));
}

// The command carries the port in one byte, so port must lie between 0 and 255; 256 would arrive
// as 0.
void VideoWallPicturePage::sendPosition(int port, bool read, bool input, int index, int value) {
    send(OutputPicture(std::uint8_t(port), read, input, index, value));
}

void VideoWallPicturePage::requestSourceType(int input) {
    send(PortType(m_app.state.chain, input, true, true, true, 0));
}

void VideoWallPicturePage::sendAutoConfig(int port, bool input, int value) {
    send(CmdB5(std::uint8_t(port), false, input, std::uint8_t(value)));
}

void VideoWallPicturePage::sendPositionStep(int port, bool input, int index, bool up) {
    send(Commands::OutputPictureStep(std::uint8_t(port), false, input, index, up ? 1 : 0));
}

void InstallPicturePage(VideoWallApp &app) {
    // The factory keeps a reference to app and runs when the page is wanted, so app has to outlive
    // it.
    app.setPageFactory(VideoWallWindow::Picture, [&app](QWidget *parent) -> QWidget * {
        auto *page = new VideoWallPicturePage(app, parent);
        // A Settings page still waiting is made now: its input rows show their boards here.
        app.window(VideoWallWindow::Settings);
        return page;
    });
}
