#pragma once
// The video-wall program's Picture Settings page: the picture quality of an output and the picture
// position of an input or output, on the switcher's picture page.  Which controls act follows the
// chosen port's board (the port tables); every button first asks the main window's busy gate.  The
// units' values come back through the reply dispatcher's picture hooks.
//
// User-interface thread only.
#include "switcher/pages/picture_page_base.h"

class VideoWallApp;
struct DeviceCommand;

class VideoWallPicturePage : public PicturePageBase {
    Q_OBJECT
  public:
    VideoWallPicturePage(VideoWallApp &app, QWidget *parent);
    /// A 4K output board (9 to 11) chosen for the quality: its ranges.
    void ShowPicture4kControls();
    /// The quality rows, unless the output's board passes its signal through (8, 13 to 16).
    void EnablePictureControlsByPort(int output);
    /// The position port's board decides which set acts.
    void UpdatePictureControls();
    /// An input's board type was shown: the page follows it.
    void RefreshPicturePage(int input, int boardType);
    void ShowPictureBoardControls(int input, int type) override { RefreshPicturePage(input, type); }

    /// The chosen position port is a VGA input.
    bool vgaInputSelected() const { return m_vgaInput; }

  protected:
    void actOnQuality(int id) override;
    void onListChosen(int id) override;
    void sendQuality(int port, int index, int value) override;
    void sendPosition(int port, bool read, bool input, int index, int value) override;
    void requestSourceType(int input) override;
    void sendAutoConfig(int port, bool input, int value) override;
    void sendPositionStep(int port, bool input, int index, bool up) override;
    void FillPicturePortCombo() override;
    MainWindow *mainWindow() const override;
    Target positionTarget() const override;
    bool isSplicedPanel(const Target &target) const override;
    void refuseForWall(bool post) override;

  private:
    int outputBoard(int output) const;
    bool send(const DeviceCommand &command);
    QString positionTitle(bool input) const;

    VideoWallApp &m_app;
    bool m_vgaInput = false;
};

/// Puts the Picture Settings page into the video-wall program in place of its placeholder.
void InstallPicturePage(VideoWallApp &app);
