#pragma once
// The "UART Settings" page of the video-wall program: opens and closes the serial link to the
// chain with the user's port and line settings, and uploads a firmware file to one unit of the
// chain in 128-byte blocks of command 0xFE, each sent after the echo of the one before (the
// link's pacing), with a progress bar.
//
// UartUpload is what outlives the page (pages are rebuilt): the file chosen, the upload running
// and its progress.  Its running flag holds from the first block queued to the last echo, a block
// the link gave up (the rest were dropped with it) or the link closing, so a second "Program"
// cannot interleave a second copy.
//
// User-interface thread only.
#include "switcher/control_page.h"
#include "switcher/firmware_upload.h"
#include "switcher/shell_page.h"

#include "videowall/uart_page_combos.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class LanguageTable;
class QComboBox;
class QProgressBar;
class SwitcherLinks;
class UartPage;
struct VideoWallSettings;

struct UartPageSetup {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    const LanguageTable *language = nullptr;
    SwitcherLinks *links = nullptr;
    /// The stored serial settings and the last opened port (config.ini).
    VideoWallSettings *settings = nullptr;
    /// Units of the chain ("Device n" of the target list).
    std::function<int()> units;
    /// "Connect" and "Disconnect": the device no longer answered, no layouts, the chain table empty.
    std::function<void()> forgetChain;
    /// The Switch page refills its serial-port list.
    std::function<void()> refreshSwitchPortList;
    /// ChooseHexFile for opening.
    std::function<QString()> chooseFile;
    /// The main window, owner of the boxes.
    std::function<QWidget *()> owner;
    QFont font;
};

struct UartUpload {
    /// One echoed block: the progress goes on, and the last echo ends the upload.
    void StepFirmwareProgress();
    /// The link gave a block up, or the link closed.
    void end() { gbFirmwareBusy = false; }

    bool gbFirmwareBusy = false;
    QString g_wcsFirmwarePath;
    Firmware::Progress progress;
    int blocksQueued = 0;
    int blocksEchoed = 0;
    /// The target unit, card and flow-control boxes the page shows again when it is rebuilt (the
    /// line settings are the stored ones).
    int device = 0;
    int card = 0;
    std::array<bool, 3> flowControl{false, true, false};
    QPointer<UartPage> page;
};

class UartPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum Id {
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
        FileLine = 5518,
        ProgressBar = 5519,
        PortList = 5520,
        BaudList = 5521,
        DataBitList = 5522,
        ParityList = 5523,
        StopBitList = 5524,
        UnitList = 5525,
        CardList = 5526,
    };
    static constexpr int kBlockSize = 128;

    UartPage(UartPageSetup setup, UartUpload &upload, QWidget *parent);
    ~UartPage() override;

    /// Empties the seven lists and refills them and the check boxes from the stored settings.
    bool ResetUartCombos();
    /// The texts again, then the lists.
    bool RefreshFirmwareTexts();
    void RefreshTexts() override { RefreshFirmwareTexts(); }
    void SetFirmwareProgress(int percent);
    /// The serial link opened or closed: the "Connected" button shows it.
    void ShowLinkState(bool connected);
    void OnCommand(int id, int code);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QComboBox *list(int id) const;

  private:
    void CreateUartControls();
    UartPageChoice choice() const;
    void storeChoice(const UartPageChoice &choice);
    void connectPort();
    void disconnectPort();
    void loadFile();
    void program();
    void box(const QString &text, const QString &caption, int icon);
    QString text(const char *key) const;

    UartPageSetup m_setup;
    UartUpload &m_upload;
    std::array<ControlGroup, 4> m_groups;
};
