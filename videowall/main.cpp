// Veltaro Video Wall: the control program of the chained video-wall controllers.
#include "videowall/videowall_app.h"

#include "platform/font_warm_up.h"

#include <QApplication>

int main(int argc, char **argv) {
    Forms::StartFontConfigReading(); // read while the application connects to the display
    QApplication application(argc, argv);
    return RunVideoWall(application);
}
