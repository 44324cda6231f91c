#pragma once
// The video-wall program's OSD setup page ("OSD Setup"): the switcher framework's OSD page model
// with this program's differences (port list Output1 … then Input1 …, OSD on board types 1 to 7,
// the Display buttons of an input by its board type, OSD modes stored in the device from the two
// mode lists, 0x87 as the display sender, frames without a unit byte).  Created hidden with the
// other pages and never shown: the Settings page's three OSD buttons reach it as forwarded
// commands, the reply dispatcher hands it the OSD replies, and its one-second clock keeps the
// date and time samples fresh and sends the time sync.
//
// User-interface thread only.
#include "switcher/osd/osd_page_host.h"

#include <QDateTime>

#include <functional>

class VideoWallApp;

class VideoWallOsdPage : public OsdPageHost {
    Q_OBJECT
  public:
    /// Board types of a port that draws an OSD.
    static constexpr int kFirstOsdBoard = 1;
    static constexpr int kLastOsdBoard = 7;
    /// Mode number of the factory settings in the mode store.
    static constexpr int kFactoryMode = 8;
    static constexpr int kModeCount = 8;
    /// Size "Set": the largest OSD and its cells.
    static constexpr int kMaxWidth = 120;
    static constexpr int kMaxHeight = 66;
    static constexpr int kMaxCells = 1024;

    VideoWallOsdPage(VideoWallApp &app, QWidget *parent);

    /// The PC's local time as the page reads it (date and time samples, time sync).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

  private:
    OsdPageSeams seams();
    /// This program's own commands; true when id is one of them.
    bool programCommand(int id);
    bool send(const DeviceCommand &command);
    void sendSize();
    void factoryReset();
    QString text(const char *key, const char *english) const;

    VideoWallApp &m_app;
};

/// The OSD page's maker for the shell.
void InstallVideoWallOsdPage(VideoWallApp &app);

/// The board types whose ports draw an OSD.
bool VideoWallOsdBoard(int boardType);
