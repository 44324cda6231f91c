#pragma once
// The matrix program's OSD page ("OSD CTRL"): created hidden with the other pages and never shown.
// It holds the OSD page model, answers the device's OSD replies, reads the selected output's OSD
// settings after connecting and runs the one-second clock (samples and time sync).
//
// User-interface thread only.
#include "switcher/osd/osd_page_boxes.h"
#include "switcher/osd/osd_page_host.h"

#include <QString>

#include <functional>

class MatrixApp;

class OsdPage : public OsdPageHost {
    Q_OBJECT
  public:
    static constexpr const char *kWaitingBoxTitle = kOsdWaitingBoxTitle;

    OsdPage(MatrixApp &app, QWidget *parent);

  private:
    OsdPageSeams seams();

    MatrixApp &m_app;
};

/// The seams the page takes apart from the state it reaches: port names with a blank ("Output 3"),
/// and which output boards show an OSD (board types 3 to 7, but model 9).
QString MatrixOsdPortName(const std::function<QString(const QString &, const QString &)> &text,
                          bool output,
                          int number);
bool MatrixOsdBoardCapable(int boardType, int boardModel);

/// The page's maker for the shell.
void InstallOsdPage(MatrixApp &app);
