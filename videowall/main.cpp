// Veltaro Video Wall: the control program of the chained video-wall controllers.
#include "videowall/videowall_app.h"

int main(int argc, char **argv) {
    return RunVideoWall(argc, argv);
}
