#pragma once
// Puts the engineer's windows into the video-wall program in place of their placeholders: the EDID
// page (on the framework's EdidSession, which outlives the page), the chain-mode window, the UART
// Settings page and the string-debug window, with the links and reply reports that feed them.
//
// User-interface thread only.
#include "switcher/link/device_command.h"
#include "switcher/pages/debug_window.h"
#include "switcher/pages/edid_window.h"

#include "videowall/uart_page.h"

#include <QByteArray>
#include <QPointer>

#include <memory>

class VideoWallApp;
class VideoWallEdidPage;
struct ReplyHooks;
enum class LinkKind;

class VideoWallToolPages {
  public:
    explicit VideoWallToolPages(VideoWallApp &app);
    ~VideoWallToolPages();
    VideoWallToolPages(const VideoWallToolPages &) = delete;
    VideoWallToolPages &operator=(const VideoWallToolPages &) = delete;

    EdidSession &edid() { return *m_edid; }
    /// The EDID page while it exists, else null.
    VideoWallEdidPage *edidPage() const;

    FirmwareTransfer &upload() { return m_upload; }
    DebugWindow *debugWindow() const { return m_debug; }
    /// The UART Settings page while it exists, else null.
    UartPage *uartPage() const;
    /// A link opened or closed: a closing ends the firmware upload.
    void LinkConnectedState(LinkKind kind, bool connected);

    /// The reply dispatcher's hooks of these pages (EDID blocks, firmware echoes).
    void PlugInto(ReplyHooks &hooks);

  private:
    void installEdidPage();
    void installChainModeWindow();
    void installUartPage();
    void installDebugWindow();
    QString text(const QString &key) const;
    /// Queues every command on the link that carries commands; false at the first it refuses
    /// (and for none at all).
    bool send(const DeviceCommands &commands);

    VideoWallApp &m_app;
    std::unique_ptr<EdidSession> m_edid;
    FirmwareTransfer m_upload;
    QPointer<DebugWindow> m_debug;
};
