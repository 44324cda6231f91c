#pragma once
// The "UART Settings" page of the video-wall program: the framework's firmware page, laid out for
// the chain.  It opens and closes the serial link to the chain with the user's port and line
// settings (stored in config.ini), and uploads a file whose name marks it "-MAIN" to one unit of the
// chain in 128-byte blocks of command 0xFE, each sent after the echo of the one before (the link's
// pacing).  The "Connected" button shows whether the serial link is open.
//
// The upload, the file chosen and the target unit, card and flow-control boxes the page shows again
// when it is rebuilt (the line settings are the stored ones) outlive the page in a FirmwareTransfer
// (firmware_page_base.h); a block the link gave up ends the upload, the rest were dropped with it.
//
// User-interface thread only.
#include "switcher/pages/firmware_page_base.h"

#include "videowall/uart_page_combos.h"

class LanguageTable;
struct VideoWallSettings;

struct UartPageSetup : FirmwarePagePlugs {
    const LanguageTable *language = nullptr;
    /// The stored serial settings and the last opened port (config.ini).
    VideoWallSettings *settings = nullptr;
    /// Units of the chain ("Device n" of the target list).
    std::function<int()> units;
};

class UartPage : public FirmwarePageBase {
    Q_OBJECT
  public:
    enum Id {
        FileLine = FileLabel,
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

    UartPage(UartPageSetup setup, FirmwareTransfer &upload, QWidget *parent);
    ~UartPage() override;

    /// Empties the seven lists and refills them and the check boxes from the stored settings.
    bool ResetUartCombos();
    /// The texts again, then the lists.
    bool RefreshFirmwareTexts();
    void RefreshTexts() override { RefreshFirmwareTexts(); }
    /// The serial link opened or closed: the "Connected" button shows it.
    void ShowLinkState(bool connected);

  protected:
    std::optional<QString> readSerialChoice() override;
    QString noPortCaption() const override { return text("String_AppName"); }
    std::optional<bool> acceptFile(const QString &path) const override;
    std::function<bool(int number, int total, const QByteArray &bytes)> blockSender() override;

  private:
    void CreateUartControls();
    UartPageChoice choice() const;
    void storeChoice(const UartPageChoice &choice);

    UartPageSetup m_setup;
    FirmwareTransfer &m_upload;
};
