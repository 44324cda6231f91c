#pragma once
// What a Video Wall page asks of the program it belongs to: the wall it draws, the language, the
// device flags that shape the page, the program's command set behind the wall's commands, its menu
// of a panel and the commands behind the menu's panel items, and its layouts.  The matrix program
// and the video-wall program each implement it; the page itself is one for both.
//
// User-interface thread only.
#include "switcher/wall/wall_menus.h"
#include "switcher/wall/wall_splicing.h"

#include "platform/dialogs.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class VideoWall;
struct PanelRecord;
struct WallPageHooks;
class QWidget;

class WallPageProgram {
  public:
    virtual ~WallPageProgram() = default;

    virtual VideoWall &wall() = 0;
    /// The text of a language key, or the English default.
    virtual QString text(const char *key, const char *english) const = 0;
    /// The dispatcher's hooks into the page, which the page fills while it lives.
    virtual WallPageHooks &hooks() = 0;

    /// The device is a splicer (bezel panel, per-screen cancel, no edge adjust on outer edges).
    virtual bool splicer() const = 0;
    virtual bool advancedMode() const = 0;
    /// Whether the "Device Setting" block shows in this mode.
    virtual bool deviceSettingsShown(bool advanced) const = 0;
    virtual int outputCount() const = 0;
    /// Splicing and layouts need a device that answered.
    virtual bool deviceAnswered() const = 0;
    /// Holds the OSD clock's time sync back for this many ticks.
    virtual void setOsdBusyTicks(int ticks) = 0;
    /// Ticks the OSD clock holds back after a click on "Set", the bezel "Set" or A / B (0: none).
    virtual int buttonBusyTicks() const { return 0; }
    /// The colour of the label of a screen that is neither spliced nor marked by the rubber band.
    virtual QColor freeScreenLabelColour() const { return Qt::darkGray; }
    /// The icon of the "new wall" question.
    virtual Forms::MsgIcon newWallIcon() const { return Forms::MsgIcon::Exclamation; }
    /// Whether a screen cut out of its group, or joined to it again, keeps the selection's frame
    /// while the group stands (else every cut or join clears it).
    virtual bool cutKeepsSelectionFrame() const { return false; }
    /// The caption of the program's own boxes ("Matrix Switcher", "Video Wall Controller").
    virtual QString programCaption() const = 0;

    /// Where the wall's commands go.
    virtual WallSender sender() = 0;
    /// Whether a command of the page that routes inputs to screens may go now (false: the user
    /// has been told why not, or the command waits to be made again, `again`, once it may).
    virtual bool routesMayGo(std::function<void()> again) {
        (void)again;
        return true;
    }
    /// The whole wall configuration to the device; false when nothing was sent.
    virtual bool SendWallState() = 0;
    virtual void RequestWallConfig() = 0;
    /// A new wall of this size ("Set"): every screen is cancelled first; the configuration follows.
    virtual void BuildNewWall(int rows, int columns, int available) = 0;
    /// The board model of an output (the detach frame's length follows it).
    virtual int boardModelOf(int output) const = 0;
    /// Bezel pixels (horizontal, vertical) from millimetres on a screen of this format.
    virtual QPoint
    bezelFromMm(int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight) const = 0;

    /// The menu of a panel, as its items are shown; the hover text of a panel.
    virtual std::vector<WallMenuEntry> menuFor(const PanelRecord &panel) const = 0;
    virtual QString tipFor(const PanelRecord &panel) const = 0;
    /// A menu command on the cursor panel other than the splicing items (input, output, type,
    /// format, mirror, test pattern, adjust); the refusal for outputs used elsewhere is the page's.
    virtual void panelCommand(int id) = 0;

    /// The language key and English text of the Device Setting block's two list labels (5022, 5023).
    struct Label {
        const char *key;
        const char *english;
    };
    virtual std::array<Label, 2> deviceListLabels() const = 0;
    /// The "Device Setting" block's "Set" with the two lists' selections (0-based).
    virtual void deviceSetting(int firstList, int secondList) = 0;
    /// The name of layout slot k (0-based).
    virtual QString layoutName(int k) const = 0;
    /// How many layouts the save and load lists offer: the count the device reported (0 or more
    /// than the lists hold: every slot).
    virtual int layoutCount() const { return 0; }
    /// "Save Layout" / "Load Layout".
    virtual void layoutButton(bool save) = 0;
    /// A layout chosen in the save or load list.
    virtual void layoutChosen(bool save, int n) = 0;

    /// Called after the wall was replaced from elsewhere (the device's configuration, a layout):
    /// the page shows it again.  Empty while no page shows the wall.
    std::function<void()> wallReplaced;
    void notifyReplaced() const {
        if (wallReplaced)
            wallReplaced();
    }
};
