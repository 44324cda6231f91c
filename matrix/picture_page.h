#pragma once
// The Picture Settings page of the matrix program (window class "Picture Settings"): the picture
// quality of an output and the picture position of an input or output, on the switcher's picture
// page.  Which controls act depends on the chosen port's board (port tables); every button first
// asks the main window's busy gate.  The device's values come back through the reply dispatcher.
//
// User-interface thread only.
#include "switcher/pages/picture_page_base.h"

class MatrixApp;

class PicturePage : public PicturePageBase {
    Q_OBJECT
  public:
    /// What the position target is: an output, a direct output, a VGA input or another input.
    enum class TargetKind { Output, DirectOutput, VgaInput, Input };

    PicturePage(MatrixApp &app, QWidget *parent);
    /// The quality target's controls enabled by its board.
    void SelectPicturePort() override;
    void ShowPictureRangesByBoard();
    void EnablePictureControlsByPort(int output);
    void RefreshPicturePosition();
    void ShowPictureBoardControls(int input, int type) override;

    TargetKind positionKind() const;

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
    void choosePositionPort();

    MatrixApp &m_app;
    bool m_lastVga = false;
};

/// Puts the Picture Settings page into the matrix program in place of its placeholder.
void InstallPicturePage(MatrixApp &app);
