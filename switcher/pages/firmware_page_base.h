#pragma once
// The firmware page both switcher programs have: it opens the serial link with its own port
// settings and sends a firmware file as 128-byte blocks of command 0xFE that the device echoes one
// by one, with a progress bar.  FirmwarePageBase is what every such page does: the controls under
// the ids 5500 to 5518, "Connect", "Disconnect", "Load File" and "Program", and their boxes.  A
// program's page lays the controls out, fills its lists, keeps the transfer and says through the
// base's virtual members what it does its own way: where the serial choice is stored, which file is
// firmware, how a block is framed.  FirmwareTransfer is what outlives a page (pages are rebuilt
// with every page build): the file chosen, the transfer running, its progress and the choices the
// page's lists restore.  The running flag holds from "Program" until the last block's echo, a
// transfer the link gave up, or the link closing, so a second "Program" cannot queue the file
// again meanwhile.
//
// User-interface thread only.
#include "switcher/pages/firmware_upload.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_page.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>

class QComboBox;
class QProgressBar;
class SwitcherLinks;

/// What every firmware page is given by its program.
struct FirmwarePagePlugs {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    SwitcherLinks *links = nullptr;
    /// "Connect" and "Disconnect": the program forgets the device it knew.
    std::function<void()> forgetDevice;
    /// "Disconnect" also empties the port tables (none: it does not).
    std::function<void()> resetPortTables;
    /// ChooseHexFile for opening.
    std::function<QString()> chooseFile;
    /// The owner of the page's boxes (none: the page).
    std::function<QWidget *()> owner;
    QFont font;
};

class FirmwarePageBase;

struct FirmwareTransfer {
    /// One echoed block: the progress goes on, and the last echo ends the transfer.
    void StepFirmwareProgress();
    /// The link gave the transfer up, or the link closed.
    void end() { gb_FirmwareUpgradeRunning = false; }
    Firmware::UploadRun run() { return {gb_FirmwareUpgradeRunning, blocksQueued, blocksEchoed, progress}; }

    bool gb_FirmwareUpgradeRunning = false;
    QString g_FirmwarePath;
    Firmware::Progress progress;
    int blocksQueued = 0;
    int blocksEchoed = 0;
    // What the lists restore: the target (a kind of board, or a unit of the chain), the card and
    // the flow-control boxes.
    int target = 0;
    int card = 0;
    std::array<bool, 3> flowControl{};
    /// The page built now, which shows the progress.
    QPointer<FirmwarePageBase> page;
};

class FirmwarePageBase : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    /// The controls every firmware page has.
    enum SharedId {
        ConnectButton = 5500,
        ConnectedButton = 5501,
        DisconnectButton = 5502,
        DtrDsr = 5503,
        RtsCts = 5504,
        XonXoff = 5505,
        LoadFileButton = 5506,
        ProgramButton = 5507,
        PortLabel = 5508,
        BaudLabel = 5509,
        DataBitLabel = 5510,
        ParityLabel = 5511,
        StopBitLabel = 5512,
        FlowLabel = 5513,
        UpgradeTitle = 5515,
        ZeroLabel = 5516,
        HundredLabel = 5517,
        /// The chosen file's path, or "Invalid Firmware!".
        FileLabel = 5518,
    };

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QComboBox *list(int id) const;
    /// The progress bar: the only control of the fourth group.
    QProgressBar *progressBar() const;
    void SetFirmwareProgress(int percent);
    /// A list's choice goes to onListChosen; a click on Connect, Disconnect, Load File or Program
    /// does what every firmware page does.
    void OnCommand(int id, int code);

  protected:
    /// The page shows the progress of transfer from now on.
    FirmwarePageBase(const FirmwarePagePlugs &plugs,
                     QString caption,
                     FirmwareTransfer &transfer,
                     QWidget *parent);

    /// Makes the four groups (statics, buttons, lists, the progress bar from 0 to 100) and lays
    /// them out; the page's commands come to OnCommand.
    void CreateFirmwareControls(std::span<const ControlTemplate> statics,
                                std::span<const ControlTemplate> buttons,
                                std::span<const ControlTemplate> lists,
                                std::span<const ControlTemplate> bars);
    /// Every control's text again; false when a control is missing.
    bool RefreshControlTexts();
    const FirmwarePagePlugs &plugs() const { return m_plugs; }
    FirmwareTransfer &transfer() const { return m_transfer; }
    QString text(const char *key) const;
    enum BoxIcon { Information, Exclamation, Error };
    void box(const QString &text, const QString &caption, int icon);

    // ---- what a program's page does its own way ----
    /// A list's choice.
    virtual void onListChosen(int id) { (void)id; }
    /// "Connect": the lists go into the stored settings and, with a port chosen, into the links'
    /// serial settings.  The port chosen; none without a port.  The link's opening tells the
    /// program the port it opened (SwitcherLinkSeams::serialOpened), which keeps it.
    virtual std::optional<QString> readSerialChoice() = 0;
    /// The caption of the "Please select COM port!" box.
    virtual QString noPortCaption() const = 0;
    /// "Load File": whether the chosen file is firmware this page sends; none to leave the page as
    /// it is.
    virtual std::optional<bool> acceptFile(const QString &path) const = 0;
    /// "Program": how one block goes out with the choices the page shows now.
    virtual std::function<bool(int number, int total, const QByteArray &bytes)> blockSender() = 0;

  private:
    void connectPort();
    void disconnectPort();
    void loadFile();
    void program();

    FirmwarePagePlugs m_plugs;
    QString m_caption;
    FirmwareTransfer &m_transfer;
    std::array<ControlGroup, 4> m_groups;
};
