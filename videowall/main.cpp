// Veltaro Video Wall: the control program of the chained video-wall controllers.
#include "videowall/videowall_app.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    return RunVideoWall(application);
}
