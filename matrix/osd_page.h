#pragma once
// The matrix program's OSD page ("OSD CTRL"): created hidden with the other pages and never shown.
// It holds the OSD page model, answers the device's OSD replies, reads the selected output's OSD
// settings after connecting and runs the one-second clock (samples and time sync).
//
// User-interface thread only.
#include "switcher/osd_page_model.h"
#include "switcher/shell_page.h"

#include <QWidget>

#include <functional>
#include <memory>

class MatrixApp;
class QTimer;

class OsdPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    static constexpr int IDT_OSD_CLOCK = 1000;
    static constexpr int kClockMs = 1000;
    static constexpr const char *kWaitingBoxTitle = "Please patiently waiting for device response!";

    OsdPage(MatrixApp &app, QWidget *parent);
    ~OsdPage() override;
    /// Lets go of the hooks this page filled and stops its clock; the page may be deleted later.
    void Unplug() override;

    void ApplyAdvancedMode(bool advanced) override;
    /// RefreshOsdTexts.
    void RefreshTexts() override;
    void Command(int id, int parameter) override;

    OsdPageModel &model() { return *m_model; }

  private:
    bool m_unplugged = false;
    OsdPageSeams seams();

    MatrixApp &m_app;
    std::unique_ptr<OsdPageModel> m_model;
    QTimer *m_clock = nullptr;
};

/// The page's maker for the shell.
void InstallOsdPage(MatrixApp &app);
