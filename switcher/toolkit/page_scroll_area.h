#pragma once
// The place of the tab pages below the tab strip.  A page whose controls reach beyond what the main
// window shows of it gets scroll bars; a page that fits shows none.  The pages keep the positions
// the page build gives them (their tops at the page top of the main window's client area): the
// area lays them out in that frame, offset by the page top and the scroll position.  The bars step
// by lines of the page's text: an arrow of a bar one line, a wheel notch three (or what the system
// sets).  Of the keys a page leaves, Page Up, Page Down, Home and End scroll a page taller than the
// area; the others pass on to the main window, which hands them to the page's own commands.
//
// User-interface thread only.
#include <QAbstractScrollArea>
#include <QPointer>

class PageScrollArea : public QAbstractScrollArea {
    Q_OBJECT
  public:
    /// The room left below the last control of a page scrolled to its end.
    static constexpr int kEndMargin = 8;

    explicit PageScrollArea(QWidget *parent);

    /// How far a page reaches from the area's corner: what its shown controls cover inside its
    /// rectangle, with the end margin; a page placed at `pageTop` in the client area.
    static QSize PageExtent(const QWidget *page, int pageTop);

    /// The parent of the pages: its origin is the client area's.
    QWidget *pageHost() const { return m_host; }
    /// Where the area starts in the client area (the pages' top).
    void setPageTop(int top);
    /// The page shown now (null: none), seen from its top-left corner.
    void showPage(QWidget *page);
    /// Takes the shown page's extent again (after its controls moved, showed or hid).
    void updateRanges();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void placeHost();
    /// One line of the shown page's text: the bars' single step.
    int lineStep() const;
    /// Page Up, Page Down, Home or End on a page taller than the area: true when it scrolled.
    bool scrollByKey(const QKeyEvent *event);

    QWidget *m_host;
    QPointer<QWidget> m_page;
    int m_pageTop = 0;
};
