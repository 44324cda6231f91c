#pragma once
// The ten wall layouts of the video-wall program (numbers 0 … 9, shown as 1 … 10).  While the
// device reports a layout count they live in the device (0x97 save, 0x98 recall); otherwise in
// the layout file "Config_TVWall.ini" of the user's folder, and a load sends the device what the
// stored wall needs: the routes that differ, the splices of the stored screens, the cancels of
// screens that are gone, types and formats, and the wall configuration.
//
// User-interface thread only.
#include "switcher/link/device_command.h"

#include <QString>

#include <functional>

class VideoWall;
class WallConfigExchange;
struct VideoWallState;

class WallLayouts {
  public:
    /// A route list frame carries 125 pairs after its two leading bytes (253 data bytes).
    static constexpr int kPairsPerFrame = 125;

    struct Seams {
        /// Queues a command on the link that carries commands.
        std::function<bool(const DeviceCommand &command)> send;
        /// An information box captioned "Video Wall".
        std::function<void(const QString &message)> information;
        /// The language text of a key, or the English default.
        std::function<QString(const QString &key, const QString &english)> text;
        /// The layout file's path: where it is read (write false) or written (write true).
        std::function<QString(bool write)> filePath;
        /// Brings screen i's output mode to its group's (a spliced screen of a loaded layout).
        std::function<void(int index)> matchLeaderOutputMode;
        /// The wall was replaced by a loaded layout: the page shows it again.
        std::function<void()> wallReplaced;
    };

    WallLayouts(VideoWall &wall, VideoWallState &state, WallConfigExchange &config, Seams seams);

    /// Loads layout n: 1 when a layout of the file was applied, 0 for a recall in the device or
    /// when nothing was stored under n ("No data saved before", the wall stays).
    int LoadWallLayout(int n);
    /// Saves the wall as layout n: 1 when it was written to the file ("Layout saved"), 0 for a
    /// save in the device or a failed write ("Failed saving the config file"; the file keeps its
    /// other layouts).
    int SaveWallLayout(int n);

  private:
    /// The routes of the loaded wall's screens whose outputs show another input.
    void sendChangedRoutes();
    /// Cancels for the previous wall's spliced outputs that no loaded screen splices again.
    void cancelGoneSplices(const VideoWall &previous);
    /// A free screen hands its input, type, format, mirror and test pattern to its output.
    void storeFreeScreen(int index);
    QString text(const char *key, const char *english) const;
    void information(const QString &message) const;
    bool send(const DeviceCommand &command) const;

    VideoWall &m_wall;
    VideoWallState &m_state;
    WallConfigExchange &m_config;
    Seams m_seams;
};
