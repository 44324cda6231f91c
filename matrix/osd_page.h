#pragma once
// The matrix program's OSD page ("OSD CTRL"): created hidden with the other pages and never shown.
// It holds the OSD page model, answers the device's OSD replies, reads the selected output's OSD
// settings after connecting and runs the one-second clock (samples and time sync).
//
// User-interface thread only.
#include "switcher/osd/osd_page_boxes.h"
#include "switcher/osd/osd_page_host.h"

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

/// The page's maker for the shell.
void InstallOsdPage(MatrixApp &app);
