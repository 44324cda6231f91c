#pragma once
// The main tab control: an owner-drawn tab strip over the main window's whole client area, with the
// pages as the main window's children below the strip.  Which pages appear as tabs is decided by
// the program's tab rules (page_registry.h) each time the items are filled.
//
// User-interface thread only.
#include <QTabBar>
#include <QWidget>

#include <vector>

class LanguageTable;
struct ShellProgram;
struct SystemMetrics;

/// The tab strip: unselected items in a grey gradient, the selected one in the page colour, black
/// text at (4, 3) from the item's corner.
class MainTabBar : public QTabBar {
    Q_OBJECT
  public:
    MainTabBar(const QColor &pageColour, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor m_pageColour;
};

class MainTabControl : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kControlId = 40000;

    /// CreateMainTabControl: fills the items, measures the strip and puts every tab page's
    /// descriptor at (0, page top).
    MainTabControl(ShellProgram &program,
                   const LanguageTable &language,
                   const SystemMetrics &metrics,
                   const QColor &pageColour,
                   const QFont &font,
                   QWidget *parent);

    /// Rebuilds the items for the tab rules now.  The current page keeps its tab when it still has
    /// one; otherwise the first tab's page becomes current.  The current page is shown.
    void FillMainTabItems(bool advancedMode);

    /// Makes a page current as a click on its tab does; false when it has no tab or the program
    /// refused the change.
    bool selectPage(int page);

    /// Shows the current page's window and hides the other tab pages' windows.  A page that is a
    /// window of its own opens beside the main window, which keeps showing the page inside it.
    void ShowCurrentPage();

    int currentPage() const { return m_currentPage; }
    /// The last current page shown inside the main window (not a window of its own): what the
    /// main window shows while a window page is current, and where a closed one hands back.
    int insidePage() const { return m_insidePage; }
    /// True when the window is the current tab page's window.
    bool IsCurrentTabPage(const QWidget *window) const;
    /// The page numbers of the tabs, in tab order.
    const std::vector<int> &tabMap() const { return m_map; }
    int pageTop() const { return m_pageTop; }
    MainTabBar *tabBar() const { return m_bar; }
    /// The tab texts, in tab order.
    QStringList tabTexts() const;

  signals:
    /// A tab change happened (TCN_SELCHANGE): the page is current and shown.
    void pageChanged(int page);
    /// A tab page that is a window of its own is about to show: the main window places it.
    void windowPageShowing(QWidget *window);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void onCurrentChanged(int index);

    ShellProgram &m_program;
    const LanguageTable &m_language;
    MainTabBar *m_bar;
    QColor m_pageColour;
    std::vector<int> m_map;
    int m_currentPage = 0;
    int m_insidePage = 0;
    int m_previousIndex = 0;
    int m_pageTop = 0;
    bool m_filling = false;
};
