#pragma once
// Puts the engineer's windows into the matrix program: the string-debug console, the EDID window and
// the Firmware upgrade page in place of their placeholders, fed by the links (traffic, given-up
// commands, closes) and the reply dispatcher (EDID blocks and modes, firmware echoes, board
// versions).  What the EDID and firmware transfers keep lives here, so it outlives their windows.
#include "matrix/firmware_page.h"

#include "switcher/pages/debug_window.h"
#include "switcher/pages/edid_window.h"

#include <QByteArray>
#include <QPointer>

#include <memory>

class MatrixApp;
enum class LinkKind;

class ToolPages {
  public:
    explicit ToolPages(MatrixApp &app);
    ~ToolPages();
    ToolPages(const ToolPages &) = delete;
    ToolPages &operator=(const ToolPages &) = delete;

    /// A command the link gave up: a lost EDID block fails its transfer at block 15 without a box
    /// of its own (the link shows its time-out); a lost firmware block ends the upload.
    void CommandGivenUp(LinkKind kind, const QByteArray &frame);

    DebugWindow *debugWindow() const { return m_debug; }
    EdidSession &edid() { return *m_edid; }
    FirmwareSession &firmware() { return *m_firmware; }
    /// The Firmware upgrade page, built now if it was waiting for its tab.
    FirmwarePage *firmwarePage() const;

  private:
    void installDebugWindow();
    void installEdidWindow();
    void installFirmwarePage();
    QString text(const QString &key) const;

    MatrixApp &m_app;
    QPointer<DebugWindow> m_debug;
    std::unique_ptr<EdidSession> m_edid;
    std::unique_ptr<FirmwareSession> m_firmware;
};

std::unique_ptr<ToolPages> InstallToolPages(MatrixApp &app);
