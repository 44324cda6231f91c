#pragma once
// A program's OSD page as the shell holds it: a hidden window that owns the OSD page model, plugs
// it into the reply dispatcher's OSD hooks and ticks its one-second clock (IDT_OSD_CLOCK) on the
// program's user-interface clock.  The programs differ in the seams they give the model; the boxes
// and dialogs they fill alike here.
//
// User-interface thread only.
#include "switcher/osd/osd_page_model.h"
#include "switcher/shell/shell_page.h"

#include <QWidget>

#include <functional>
#include <memory>

class LanguageTable;
class UiClock;
class UiTimer;
struct OsdPageHooks;

class OsdPageHost : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    static constexpr int IDT_OSD_CLOCK = 1000;
    static constexpr int kClockMs = 1000;

    ~OsdPageHost() override;
    /// Lets go of the hooks this page filled and stops its clock; the page may be deleted later.
    void Unplug() override;
    void ApplyAdvancedMode(bool advanced) override;
    /// RefreshOsdTexts.
    void RefreshTexts() override;
    /// A command another window forwards (it carries no control of the page's own).
    void Command(int id, int parameter) override;

    OsdPageModel &model() { return *m_model; }
    /// One tick of the clock: the date and time samples, then one time-sync step.
    void OnClockTick();

  protected:
    /// The clock ticks on clock (the program's ShellProgram::clock).
    OsdPageHost(OsdPageHooks &hooks, UiClock &clock, QWidget *parent);
    /// Makes the model on the program's seams, plugs it into the hooks and starts the clock.
    void plugIn(OsdSettings &osd, OsdPageSeams seams);
    /// The seams every program fills alike: boxes that never hold up the replies, the file and
    /// colour dialogs over owner's window, the Ctrl key and the clock's restart.
    void fillDialogSeams(OsdPageSeams &s, const LanguageTable &language, std::function<QWidget *()> owner);
    /// False while the model is being made (it applies its stored settings then).
    bool hasModel() const { return m_model != nullptr; }

  private:
    OsdPageHooks &m_hooks;
    bool m_unplugged = false;
    std::unique_ptr<OsdPageModel> m_model;
    std::unique_ptr<UiTimer> m_clock;
};
