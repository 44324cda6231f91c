#pragma once
// The matrix program's firmware page (window class "Firmware upgrade") on the switcher's firmware
// page base: besides what every firmware page does it reads board versions, and sends a file to one
// board, one kind of board or all boards of a kind.  FirmwareSession holds its transfer and its
// setup, which outlive the page.
//
// User-interface thread only.
#include "switcher/pages/firmware_page_base.h"

#include <QString>

#include <functional>
#include <optional>

struct UserData;

/// What the page is given by the program.
struct FirmwarePageSetup : FirmwarePagePlugs {
    /// The stored serial settings (the Switch page's too) and the last opened port.
    UserData *userData = nullptr;
    std::function<int()> inputCount;
    std::function<int()> outputCount;
    /// RequestBoardVersion (command 0x96).
    std::function<bool(int kind, int index)> requestBoardVersion;
    /// The caption of the "Please select COM port!" box (the main window's title).
    std::function<QString()> mainTitle;
};

class FirmwarePage;

class FirmwareSession {
  public:
    explicit FirmwareSession(FirmwarePageSetup setup) : m_setup(std::move(setup)) {}

    const FirmwarePageSetup &setup() const { return m_setup; }
    /// The page while it exists, else null.
    FirmwarePage *page() const;

    FirmwareTransfer transfer;

  private:
    FirmwarePageSetup m_setup;
};

class FirmwarePage : public FirmwarePageBase {
    Q_OBJECT
  public:
    enum Id {
        PathLabel = FileLabel,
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

  protected:
    void paintEvent(QPaintEvent *event) override;
    void onListChosen(int id) override;
    std::optional<QString> readSerialChoice() override;
    QString noPortCaption() const override;
    std::optional<bool> acceptFile(const QString &path) const override;
    std::function<bool(int number, int total, const QByteArray &bytes)> blockSender() override;

  private:
    void LayoutFirmwarePage();
    void FillFirmwareCombos();
    void ShowCardSelector();
    void chooseVersionKind();

    FirmwareSession &m_session;
};
