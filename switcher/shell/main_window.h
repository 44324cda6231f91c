#pragma once
// The main window of a switcher program (MainWindowProc): the custom frame and caption, the main tab
// control with the pages below it, the language list, the busy gate, the accelerators, the
// timers, the page build, and the end of the program.  What differs between the programs comes
// from their ShellProgram.
//
// User-interface thread only.  Worker threads reach it through queued calls of the program.
#include "switcher/shell/retired_pages.h"
#include "switcher/toolkit/caption_frame.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class LanguageTable;
class MainTabControl;
class PageScrollArea;
class UiTimer;
class ShellPage;
class WindowClassTable;
struct PageBuildStep;
struct ShellProgram;

/// The language list; refills itself each time it drops down (CBN_DROPDOWN).  Its drop-down list is
/// made when it first drops down: a combo box makes its list as soon as it is given a font.
class LanguageCombo : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
  signals:
    void aboutToDropDown();

  public:
    void showPopup() override;

  protected:
    void changeEvent(QEvent *event) override;

  private:
    bool m_listMade = false;
};

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int IDT_BUSY_GATE = 250;
    static constexpr int kBusyGateMs = 250;
    static constexpr int kLanguageComboId = 999;
    static constexpr int kLanguageComboWidth = 100;
    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 400;

    /// Creates the window hidden and builds its contents (WM_CREATE): tab control, language list,
    /// the timers that start with the window, and every page.
    MainWindow(ShellProgram &program,
               GuiResources &gui,
               const WindowClassTable &classes,
               LanguageTable &language);
    ~MainWindow() override;

    /// UM_BUSY_GATE: true (go ahead) when no user action was accepted in the last 250 ms; the
    /// caller drops the click on false.
    bool BusyGate();
    /// UM_REBUILD_PAGES: destroys and re-creates every page for the current matrix size.  Pages the
    /// program builds on demand wait until they are shown or asked for (ShellProgram::window), and
    /// until the first paint so do the pages it builds after it.
    void RebuildPages();
    /// Builds every page still waiting but those the program fills from its state
    /// (ShellProgram::filledFromState), which wait on.  The program calls it before the device's
    /// first reply reaches the pages.
    void BuildWaitingPages();
    /// The page of a descriptor waits to be built.
    bool isPageWaiting(int descriptor) const;
    /// UM_MSGBOX_INFO, _WARNING, _ERROR: a modal box owned by this window.
    void ShowMessageBox(Forms::MsgIcon icon, const QString &text, const QString &caption);

    /// An accelerator command (WM_COMMAND from the accelerator table).
    void OnCommand(int id);
    /// WM_TIMER.
    void OnTimer(int id);
    void SetTimer(int id);
    void KillTimer(int id);
    bool isTimerRunning(int id) const;

    /// IDM_ADVANCED_MODE: inverts advanced mode, refills the tabs and tells every page.
    void ToggleAdvancedMode();
    bool advancedMode() const { return gb_AdvancedMode; }
    /// Leaves advanced mode without touching the tabs or the pages: they keep their layout until
    /// the tabs are filled again (the string-debug console's close).
    void ClearAdvancedMode() { gb_AdvancedMode = false; }

    /// Refills the tab items for the current rules (model, matrix size, advanced mode); pages laid
    /// out for the other mode take this one's layout.
    void FillMainTabItems();
    /// Makes a tab page current as a click on its tab does; false when refused or not shown.
    bool selectPage(int page);
    int currentPage() const;
    bool IsCurrentTabPage(const QWidget *window) const;

    /// Repaints the caption (the title follows the model and the matrix size).
    void PaintCaption();
    QString captionTitle() const;
    /// Back to the main descriptor's rectangle, without repainting.
    void MoveToStoredRect();
    /// With windowFitsPages: the main descriptor's rectangle becomes the size that shows the
    /// largest tab page built with the window whole (of the tabs shown now; pages built on demand
    /// scroll down, but the window is as wide as they are once built), at least the minimum size
    /// and the least size, at most the screen's available area, placed inside that area; a window
    /// the user has not sized takes it at once.
    void FitWindowToPages();
    /// The size the program's own rule gives its window at least, frame included (none: 0 × 0);
    /// the next FitWindowToPages keeps to it where the screen has room.
    void setLeastSize(const QSize &size) { m_leastSize = size; }
    /// What the frame, the caption and the tab strip add to a tab page's size.
    QSize chromeSize() const;
    /// CheckMainWindowSize: records whether the user sized the window away from its default size.
    void CheckMainWindowSize(const QSize &size);
    bool userResized() const { return m_userResized; }

    /// CBN_SELENDOK of the language list.
    void OnLanguageSelected(int index);

    MainTabControl *tabControl() const { return m_tabs; }
    LanguageCombo *languageCombo() const { return m_languageCombo; }
    QWidget *clientArea() const { return m_client; }
    /// Where the tab pages live, with the scroll bars of a page the window cannot show whole.
    PageScrollArea *pageArea() const { return m_pageArea; }
    const CharMetrics &charMetrics() const { return m_charMetrics; }
    const CaptionHitTracker &captionButtons() const { return m_captionButtons; }
    GuiResources &gui() { return m_gui; }
    ShellProgram &program() { return m_program; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void BuildContents();
    void CreateAccelerators();
    void CreateTimers();
    void DestroyPages();
    void CreatePages();
    QWidget *CreatePage(const PageBuildStep &step);
    QWidget *BuildWaitingPage(int descriptor);
    void BuildPagesAfterFirstPaint();
    void ShowFollowerForMode();
    void ApplyAdvancedModeToPages();
    void FillLanguageList();
    /// The windows of their own (the debug console, the chain-mode window) take their titles in
    /// the language in use, as at a start in it.
    void TitleWindowPages();
    /// Gives every page's texts the room they need (Forms::FitCaptions), after the pages were
    /// built, their language changed or advanced mode showed other controls.
    void FitPageTexts();
    void OnPageChanged(int page);
    /// The current tab page takes the keyboard.
    void GiveKeyboardToCurrentPage();
    /// The page area follows the current tab page.
    void FollowCurrentPage();
    void MoveFollower();
    /// Puts a window of its own beside the main window, its frame inside the screen's available area.
    void PlaceBeside(QWidget *window, const QSize &size);
    void ShutDown();
    void OnCaptionButton(CaptionButton button);
    Qt::Edges BorderEdgesAt(const QPoint &at) const;
    void DragFrame(const QPoint &globalPos);

    ShellProgram &m_program;
    GuiResources &m_gui;
    const WindowClassTable &m_classes;
    LanguageTable &m_language;
    QWidget *m_client;
    MainTabControl *m_tabs = nullptr;
    PageScrollArea *m_pageArea = nullptr;
    LanguageCombo *m_languageCombo = nullptr;
    std::map<int, std::unique_ptr<UiTimer>> m_timers;
    /// Pages replaced by a rebuild, deleted once nothing of theirs can be running.
    RetiredPages m_retiredPages;
    /// Build steps of the pages not built yet, in build order.
    std::vector<PageBuildStep> m_waitingPages;
    bool m_drawn = false; ///< the window has been drawn once
    CharMetrics m_charMetrics;
    CaptionHitTracker m_captionButtons;
    bool gb_AdvancedMode = false;
    /// The mode whose layout the pages were given last.
    bool m_pagesAdvanced = false;
    bool m_busyGate = false;
    bool m_rebuilding = false;
    bool m_shutDown = false;
    bool m_forwarding = false;
    bool m_userResized = false;
    QSize m_leastSize;
    bool m_userSizing = false;
    // A move or resize the window system could not take over (manual drag).
    Qt::Edges m_dragEdges;
    bool m_dragging = false;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};
