#pragma once
// The picture page of the switcher programs: the quality of an output (brightness, contrast,
// saturation, sharpness, and the colour rows the device keeps disabled) and the picture position of
// an input or output (two sets of start and size), in five control groups: statics, buttons, lists,
// eighteen track bars and their value edits.  This base holds the controls and what both programs do
// with them (ranges, showing the position sets, the device's values); each program's page decides
// what the buttons, lists and track bars send.  Every button first asks the main window's busy
// gate; the source read that the tab control asks for when the page is shown does not.
//
// Ids are shared between groups (a static and a button may carry the same id), so a control is
// found by its kind.  Only buttons, lists and track bars act.  User-interface thread only.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class MainWindow;
struct PicturePageHooks;
class QComboBox;
class QLineEdit;
class QSlider;

class PicturePageBase : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        // Buttons.
        QualityReadAll = 3000,
        GainReadAll = 3001,
        OffsetReadAll = 3002,
        TemperatureReadAll = 3003,
        QualityReset = 3004,
        GainReset = 3005,
        OffsetReset = 3006,
        SourceReadAll = 3007,
        FirstSetReadAll = 3008,
        FirstSetReset = 3009,
        SecondSetReadAll = 3010,
        SecondSetReset = 3011,
        AutoConfigOn = 3012,
        AutoConfigOff = 3013,
        FirstSetSteps = 3014,  ///< 3014 to 3021: "+1", "-1" for each of the four
        SecondSetSteps = 3022, ///< 3022 to 3029
        // Statics.
        QualityTitle = 3022,
        QualityLabels = 3023, ///< 3023 to 3026
        TemperatureLabel = 3027,
        GainLabels = 3028,   ///< 3028 to 3030
        OffsetLabels = 3031, ///< 3031 to 3033
        PositionTitle = 3034,
        SourceLabel = 3035,
        FirstSetTitle = 3036,
        SecondSetTitle = 3037,
        FirstSetLabels = 3038,  ///< 3038 to 3041
        SecondSetLabels = 3042, ///< 3042 to 3045
        AutoConfigLabel = 3046,
        // Lists.
        QualityPortList = 3046,
        TemperatureList = 3047,
        PositionPortList = 3048,
        // Track bars 3049 to 3066 (bar 0 to 17) and edits.
        FirstTrackBar = 3049,
        FirstValueEdit = 3067, ///< 3067 to 3076: bars 0 to 9
        SourceEdit = 3077,
        PositionEdits = 3078, ///< 3078 to 3085: bars 10 to 17
    };
    static constexpr int kTrackBars = 18;
    static constexpr int kQualityBars = 4;
    static constexpr int kFirstPositionBar = 10;
    static constexpr int kSecondPositionBar = 14;

    /// text(key, english): a text of the current language.
    using TextSource = std::function<QString(const char *key, const char *english)>;

    PicturePageBase(TextSource text, QWidget *parent);
    ~PicturePageBase() override;

    // ShellPage
    /// Lets go of the hooks the page filled; the page may be deleted later.
    void Unplug() override { UnplugPicturePage(); }
    /// 3007 from the tab control when the page is shown: the source read, without the busy gate.
    void Command(int id, int parameter) override;
    void RefreshTexts() override { RefreshPictureTexts(); }

    /// Sizes and creates the five control groups; false when a control could not be made.
    bool CreatePictureControls();
    /// The ranges of variant 0 (at creation) or 1 (after the port lists are filled) for all
    /// eighteen track bars; each starts at 0 with an empty edit.
    void InitPictureSliders(int variant);
    /// buttons: the position "+1"/"-1" buttons are shown and the position track bars and their
    /// edits hidden; else the reverse.
    void ShowPictureSliderSets(bool buttons);
    /// The gain row follows on; the offset row and the colour temperature stay disabled.
    void EnablePictureGroups(bool on);
    /// The brightness-to-sharpness rows with their read and reset buttons.
    void EnableQualityGroup(bool on);
    /// The ranges of a 4K output board's quality rows (0 to 100, page 5), their values cleared.
    void ShowUhdQualityRanges();
    /// Hides (hide) or shows the whole position area.
    void ShowPictureControls(bool hide);
    /// The texts of the five groups again, then the port lists; false when a control is missing.
    bool RefreshPictureTexts();
    /// The quality port list's selection applied as if the user had just chosen it.
    virtual void SelectPicturePort();
    /// The device's quality value: index 0 to 3 and 5 to 10 (the gains and offsets) move their bar
    /// and show the value; other indexes change nothing.  The position is not used.
    void SetInputPictureValue(int position, int index, int value);
    /// The device's position value of set 1: index 0 to 3.
    void SetOutputPictureValue(int position, int index, int value);
    /// The eight position track bars back to 0, their edits emptied.
    void ResetOutputPictureSliders();

    QWidget *staticControl(int id) const;
    QWidget *button(int id) const;
    QComboBox *list(int id) const;
    QSlider *trackBar(int bar) const;
    /// The edit of track bar 0 to 17, or the source edit.
    QLineEdit *valueEdit(int bar) const;
    QLineEdit *sourceEdit() const;

    /// The bar a quality index moves (0 to 3, 5 to 10); -1 for the others.
    static int QualityBar(int index);
    /// The index a track bar sets: quality 0 to 3, gains and offsets 5 to 10, position 0 to 3.
    static int BarIndex(int bar);

  protected:
    /// What a quality button (QualityReadAll to OffsetReset) does once the busy gate let it
    /// through; a user's list choice.
    virtual void actOnQuality(int id) = 0;
    virtual void onListChosen(int id) = 0;
    /// What the end of a user's change of a track bar sends: an output's quality value, or a
    /// port's position value (read: its read instead); index as BarIndex gives it.  The position
    /// buttons send through sendPosition too.
    virtual void sendQuality(int port, int index, int value) = 0;
    virtual void sendPosition(int port, bool read, bool input, int index, int value) = 0;
    /// The position buttons' other commands: the board-type read of an input (the source read),
    /// the automatic configuration (0xB5) of a port on (1) or off (0), and one "+1" (up) or "-1"
    /// step of a position index.
    virtual void requestSourceType(int input) = 0;
    virtual void sendAutoConfig(int port, bool input, int value) = 0;
    virtual void sendPositionStep(int port, bool input, int index, bool up) = 0;
    /// Fills the port lists (the program's ports).
    virtual void FillPicturePortCombo() = 0;
    /// The main window, whose busy gate a click passes first (null: none yet).
    virtual MainWindow *mainWindow() const = 0;

    /// The range of a bar: 0 to maximum with this page size; its position goes to 0 and its edit
    /// is emptied.
    void setRange(int bar, int maximum, int pageSize);
    /// Every quality value to 0 with empty edits.
    void clearQualityValues();
    /// Which parts of a position set act: its title and labels, its track bars with their edits,
    /// its "+1"/"-1" buttons.
    struct PositionSetParts {
        bool labels = false;
        bool bars = false;
        bool steps = false;
    };
    void EnablePositionSets(PositionSetParts first, PositionSetParts second);
    static void enable(QWidget *control, bool enabled);

    /// Where a control acts: the output of the quality list, or the position list's port (its
    /// entries below the input count are inputs, the others outputs).  Port -1: none chosen.
    struct PictureTarget {
        int port = -1;
        bool input = false;
    };
    using Target = PictureTarget;
    PictureTarget QualityTarget() const;
    PictureTarget PositionTarget(int inputs) const;
    /// PositionTarget with the program's input count.
    virtual PictureTarget positionTarget() const = 0;
    /// The target is a panel of a spliced screen of the video wall, whose position stays.
    virtual bool isSplicedPanel(const PictureTarget &target) const = 0;
    /// RefuseForWall with the program's window and captions.
    virtual void refuseForWall(bool post) = 0;
    /// The three lists, first entries chosen: an entry per output for the quality, the colour
    /// temperatures, an entry per input then per output for the position.  A port's name is
    /// nameFormat with the word ("Input", "Output") and the number from 1; lists listWidth wide.
    void FillPortLists(int inputs, int outputs, const QString &nameFormat, int listWidth);
    /// The page in its first state: controls made, port lists filled (FillPicturePortCombo), groups
    /// disabled, the ranges of variant 0, no quality values, the position buttons' set shown.
    void BuildPicturePage();
    /// The page plugs into its program: the reply dispatcher's picture hooks reach it (an input's
    /// shown board type goes to ShowPictureBoardControls), and the program's selection refresh
    /// (its hook refreshSlot) runs refresh.  Both are emptied by UnplugPicturePage, at the latest
    /// when the page goes.
    void PlugPicturePage(PicturePageHooks &hooks,
                         std::function<void()> &refreshSlot,
                         std::function<void()> refresh);
    /// Lets go of what PlugPicturePage filled; once.
    void UnplugPicturePage();
    virtual void ShowPictureBoardControls(int input, int type) = 0;

    /// A position change refused for a port in a spliced screen of the video wall: a box over
    /// window with boxCaption, or (post, for a track bar still held) a box the main window shows
    /// once the page is back in the message loop, with postCaption.
    void RefuseForWall(MainWindow *window, bool post, const QString &boxCaption, const QString &postCaption);

    TextSource m_text;

    /// The source read of a position target: "HDMI" for an output, else the edit emptied and
    /// the input's board type asked for.
    void readSource(const PictureTarget &target);

  private:
    /// A button click: the busy gate, then pressButton.
    void onButton(int id);
    /// A quality button goes to the program's page; a position button acts on the position target.
    void pressButton(int id);
    void actOnPosition(int id);
    /// A user's change of a track bar ended at value: it goes to the device, unless the position
    /// target is spliced (its value is read back instead and the change refused).
    void onTrackEnd(int bar, int value);
    /// A device's value for a track bar that only repeats one the page sent before its last: the
    /// user has moved on since, and the bar stays where the user left it.  Forgets what was sent
    /// up to that value; any other value is the device's own and forgets all.
    bool isOutrunValue(int bar, int value);
    /// A set of the track bar went out with this value.
    void rememberSent(int bar, int value);
    /// What the page asks next (a read, a reset, another port) answers anew: nothing sent is awaited.
    void forgetSentValues();
    void build();
    /// Each area's label column as wide as its widest label in the current language (never
    /// narrower than designed): the controls right of the column move with its edge.
    void fitLabelColumns();
    QWidget *find(int group, int id) const;

    enum Group { Statics, Buttons, Lists, Bars, Edits, GroupCount };
    bool m_positionHidden = false;
    bool m_positionButtons = true;            ///< the last choice of ShowPictureSliderSets
    std::array<int, 2> m_labelColumnGrowth{}; ///< of the quality and the position area
    PicturePageHooks *m_hooks = nullptr;
    std::function<void()> *m_refreshSlot = nullptr;
    std::array<ControlGroup, GroupCount> m_groups;
    /// Per track bar, the values sent in order whose answers have not come back yet.
    std::array<std::vector<int>, kTrackBars> m_sentValues;
};
