#pragma once
// Puts the engineer's windows into the video-wall program in place of their placeholders: the EDID
// page (on the framework's EdidSession, which outlives the page), the chain-mode window, the UART
// Settings page and the string-debug window, with the links and reply reports that feed them.
//
// User-interface thread only.
#include "switcher/edid_window.h"

#include <QByteArray>

#include <memory>

class VideoWallApp;
class VideoWallEdidPage;

class VideoWallToolPages {
  public:
    explicit VideoWallToolPages(VideoWallApp &app);
    ~VideoWallToolPages();
    VideoWallToolPages(const VideoWallToolPages &) = delete;
    VideoWallToolPages &operator=(const VideoWallToolPages &) = delete;

    EdidSession &edid() { return *m_edid; }
    /// The EDID page while it exists, else null.
    VideoWallEdidPage *edidPage() const;

  private:
    void installEdidPage();
    void installChainModeWindow();
    QString text(const QString &key) const;

    VideoWallApp &m_app;
    std::unique_ptr<EdidSession> m_edid;
};
