// Veltaro Video Wall: the control program of the chained video-wall controllers.
#include "videowall/videowall_app.h"

#include "platform/version_info.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    VersionInfo::setCurrent(VersionInfo::kVideoWall);
    VideoWallApp videoWall(SettingsFolders::forProgram(kVideoWallUserFolder));
    if (!videoWall.WinMain())
        return 0;
    return QApplication::exec();
}
