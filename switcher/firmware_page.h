#pragma once
// The Firmware upgrade page (window class "Firmware upgrade"): opens the serial link with its own
// port settings, reads board versions, and sends a firmware file to one board, one kind of board
// or all boards of a kind, as 128-byte blocks of command 0xFE that the device echoes one by one.
//
// FirmwareSession holds what outlives the page (it is rebuilt with every page build): the transfer
// running, its progress and the choices the page's lists restore.  The running flag holds from
// "Program" until the last block's echo, a transfer the link gave up, or the link closing, so a
// second "Program" cannot queue the file again meanwhile.
//
// User-interface thread only.
#include "switcher/control_page.h"
#include "switcher/firmware_upload.h"
#include "switcher/shell_page.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QProgressBar;
class SwitcherLinks;
struct UserData;

struct FirmwarePageSetup {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    SwitcherLinks *links = nullptr;
    /// The stored serial settings (the Switch page's too) and the last opened port.
    UserData *userData = nullptr;
    std::function<int()> inputCount;
    std::function<int()> outputCount;
    /// "Connect" and "Disconnect": the device is no longer identified, its scenario count is 0.
    std::function<void()> forgetDevice;
    std::function<void()> resetPortTables;
    /// The Switch page refills its serial-port list.
    std::function<void()> refreshSwitchPortList;
    /// RequestBoardVersion (command 0x96).
    std::function<bool(int kind, int index)> requestBoardVersion;
    /// The caption of the "Please select COM port!" box (the main window's title).
    std::function<QString()> mainTitle;
    /// ChooseHexFile for opening.
    std::function<QString()> chooseFile;
    QFont font;
};

class FirmwarePage;

class FirmwareSession {
  public:
    explicit FirmwareSession(FirmwarePageSetup setup) : m_setup(std::move(setup)) {}

    const FirmwarePageSetup &setup() const { return m_setup; }
    FirmwarePage *page() const { return m_page; }
    void setPage(FirmwarePage *page) { m_page = page; }

    /// One echoed block: the progress goes on, and the last echo ends the transfer.
    void StepFirmwareProgress();
    /// The link gave the transfer up, or the link closed.
    void endTransfer() { gb_FirmwareUpgradeRunning = false; }

    bool gb_FirmwareUpgradeRunning = false;
    QString g_FirmwarePath;
    Firmware::Progress progress;
    int blocksQueued = 0;
    int blocksEchoed = 0;
    // What the lists restore for this run.
    int boardType = 0;
    int card = 0;
    std::array<bool, 3> flowControl{};

  private:
    FirmwarePageSetup m_setup;
    QPointer<FirmwarePage> m_page;
};

class FirmwarePage : public QWidget, public ShellPage {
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
        PathLabel = 5518,
        VersionLabel = 7012,
        ProgressBar = 7013,
        PortList = 7014,
        BaudList = 7015,
        DataBitList = 7016,
        ParityList = 7017,
        StopBitList = 7018,
        TargetList = 7019,
        CardList = 7020,
        VersionKindList = 7047,
        VersionBoardList = 7048,
    };
    static constexpr int kCards = 80;

    FirmwarePage(FirmwareSession &session, QWidget *parent);
    ~FirmwarePage() override;

    /// Re-applies the texts and refills the lists; false when a control is missing.
    bool RefreshFirmwareTexts();
    void RefreshTexts() override { RefreshFirmwareTexts(); }
    /// Refills the serial-port list.
    void RefreshFirmwareComPorts();
    void SetVersionText(const QString &text);
    void SetFirmwareProgress(int percent);
    void OnCommand(int id, int code);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QComboBox *list(int id) const;
    QProgressBar *progressBar() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void LayoutFirmwarePage();
    void FillFirmwareCombos();
    void ShowCardSelector();
    void connectPort();
    void disconnectPort();
    void loadFile();
    void program();
    void chooseVersionKind();
    bool ReadSerialSettingsFromUi();
    void box(const QString &text, const QString &caption, int icon);
    QString text(const char *key) const;

    FirmwareSession &m_session;
    std::array<ControlGroup, 4> m_groups;
};
