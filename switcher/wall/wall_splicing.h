#pragma once
// The commands of the video wall on its panels: splicing a selected rectangle into one screen,
// cancelling screens, sync lock, cutting a panel out of its screen and joining it back, bezel
// compensation, the horizontal and vertical adjust, mirror, test pattern, output type and the
// output of a panel.  Each changes the panels and hands the frames to send to a WallSender, which
// the program fills with its own command set; the program then sends the wall state.
//
// User-interface thread only.
#include "switcher/device/port_commands.h"
#include "switcher/wall/video_wall.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

/// Where the wall's commands go.  Every member is required unless it says otherwise.
struct WallSender {
    std::function<void(int output, int input)> route; ///< 0x01
    /// 0x94, list form.  Optional: without it a member taking its anchor's input when a screen is
    /// spliced is only recorded (recordInput), the device's splice brings the picture along.
    std::function<void(const QList<Commands::RoutePair> &pairs)> routes;
    /// Optional: a member joined its screen (after taking the leader's input); the program brings
    /// the member's output mode to what the screen needs.
    std::function<void(PanelRecord &member, const PanelRecord &leader)> joined;
    /// Optional: 0xB1, the output's format, stored in the output's record too.  With it, a spliced
    /// panel that takes another output also gets format kSpliceFormat.
    std::function<void(int output, int format)> portFormat;
    std::function<void(int output, int rows, int columns, int row, int column)> splice;
    /// 0x90 with the panel's group, sync lock, bezels and input (values in that order).
    std::function<void(int output, const std::array<std::uint8_t, 10> &values, int length)> spliceExt;
    std::function<void(int output, int left, int right, int top, int bottom)> bezel;
    std::function<void(int output, bool on)> syncLock;
    std::function<void(int output, int value)> mirror;
    std::function<void(int output, int value)> testPattern;
    std::function<void(int output, int type, bool readBack)> portType;
    /// The output's port-button record now shows this input.
    std::function<void(int output, int input)> recordInput;
    /// A line for the debug console's send side.
    std::function<void(const QString &line)> debugLine;
};

/// The format (1920x1080p60 in the lists of ordinary outputs) a panel gets when it enters a screen.
inline constexpr int kSpliceFormat = 7;

/// What the program knows of an output beyond the panels.
struct WallOutputInfo {
    int boardModel = 0;
    WallPanelDefaults record; ///< routedInput, boardType, outputFormat, mirror, testPattern
};

/// The words the commands put into debug lines.
struct WallWords {
    QString screen = QStringLiteral("Screen");
    QString output = QStringLiteral("Output");
    QString input = QStringLiteral("Input");
};

enum class SpliceResult { Nothing, Unsupported, NotIdentified, Spliced };

/// Splices the selected panels (after a rubber band) into one screen anchored at the first of them.
/// Nothing with fewer than two selected; Unsupported when one has a pass-through output type;
/// NotIdentified (nothing changed or sent) without an identified device.
SpliceResult
DoScreenSplice(VideoWall &wall, bool deviceIdentified, const WallSender &send, const WallWords &words = {});

/// Dissolves the cursor panel's screen; false when the cursor panel is not spliced.
bool CancelSplicedScreen(VideoWall &wall, const WallSender &send);
/// Dissolves every spliced screen.
void CancelAllSplicing(VideoWall &wall, const WallSender &send);
/// Turns the cursor screen's sync lock over; false when the cursor panel is not spliced.
bool SetGroupSyncLock(VideoWall &wall, const WallSender &send);

enum class DetachResult { NotSpliced, Dissolved, Kept };
/// Cuts the cursor panel out of its screen, or joins it back (showing the input of a member that
/// is still joined).  Cutting the last joined panel out dissolves the screen.
DetachResult ToggleDetachPanel(VideoWall &wall,
                               const WallSender &send,
                               const std::function<int(int output)> &boardModelOf);

/// Pixel size of an output format index (0, 0 for indexes without one); uhdList: the format list
/// of units that report the UHD list.
QSize WallFormatPixels(int format, bool uhdList = false);
/// The bezel in pixels from the screens' outer and inner size in millimetres: (horizontal,
/// vertical), each within 0 … 255; a zero size or a format without pixels gives 0.
QPoint BezelPixelsFromMm(
    int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight, bool uhdList = false);
/// Bezel "Set": every member of the cursor screen takes the values (on a splicer its outer edges
/// keep 0) and gets its 0x91.  False when the cursor panel is not spliced.
bool ApplyBezel(
    VideoWall &wall, int left, int right, int top, int bottom, bool splicer, const WallSender &send);
/// The horizontal (or vertical) adjust v of the context menu on the cursor panel or its screen.
bool ApplyAdjust(VideoWall &wall, bool horizontal, int v, bool splicer, const WallSender &send);
/// Mirror of the cursor panel; on a joined spliced panel for its whole screen when groupWide and
/// all its outputs share the cursor's board model (else nothing).
bool ApplyMirror(VideoWall &wall,
                 int value,
                 bool groupWide,
                 const std::function<int(int output)> &boardModelOf,
                 const std::function<void(int output, int value)> &store,
                 const WallSender &send);
/// "Output Select": the cursor panel shows output o; a spliced panel takes it into its screen.
/// info gives what output o's record holds; the record's type becomes HDMI when forced.
void SelectPanelOutput(VideoWall &wall,
                       int o,
                       const WallOutputInfo &info,
                       const std::function<void(int output, int type)> &storeType,
                       const WallSender &send);

/// The cursor panel, or null.
PanelRecord *CursorPanel(VideoWall &wall);
const PanelRecord *CursorPanel(const VideoWall &wall);
/// The cursor panel is free but its output belongs to a spliced panel elsewhere.
bool CursorOutputUsedElsewhere(const VideoWall &wall);
