#pragma once
// The pages a page build replaced, kept until nothing of theirs can be running, then deleted.
//
// A page's code can be running below a box: a page's question waits in the event loop of its box,
// and a reply or a timer rebuilds the pages from that loop.  So a page retired while a box or a
// drop-down list is open waits until every box and list open then has closed and no box's event
// loop is running any more (the event loop runs at the depth of the window's own loop); a page
// retired with nothing open goes at the next reap.  The waiting is watched, never polled: the
// boxes' hiding and destruction, and while only a box's loop is left to end, the event loop's
// wake-ups; nothing runs while nothing waits.
//
// User-interface thread only.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class RetiredPages : public QObject {
    Q_OBJECT
  public:
    using Boxes = QList<QPointer<QWidget>>;

    /// Takes the depth of the event loop running now as the window's own.
    explicit RetiredPages(QObject *parent = nullptr);
    /// Deletes the pages still waiting.
    ~RetiredPages() override;
    RetiredPages(const RetiredPages &) = delete;
    RetiredPages &operator=(const RetiredPages &) = delete;

    /// The boxes and lists open now: the modal windows and the pop-ups shown.
    static Boxes openBoxes();

    /// The depth of the event loop the window runs in when no box is open (QThread::loopLevel
    /// from that loop).
    void setWindowLoopLevel(int level) { m_windowLoopLevel = level; }

    /// Keeps a page taken out of use (hidden, out of the window tree) until nothing of it can be
    /// running: until `boxesOpen`, the boxes open when it was taken out, have closed and no box's
    /// loop runs.  It goes at the next reap() that finds it so.
    void retire(QWidget *page, const Boxes &boxesOpen);

    /// Deletes every page nothing of which can be running now, and watches for the moment the
    /// others may go.
    void reap();

    /// The pages waiting.
    qsizetype waiting() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Retired {
        QPointer<QWidget> page;
        Boxes boxes; ///< those still open of the boxes open when it was retired
    };

    /// Watches the boxes the pages wait for and, while a page waits only for a box's loop to
    /// end, the event loop's wake-ups; watches nothing when no page waits.
    void watch();
    void watchLoopWakeUps(bool on);
    /// A reap once the events waiting now have run: a box that is closing is not deleted with
    /// its page while it is still handling its hiding.
    void queueReap();

    QList<Retired> m_pages;
    Boxes m_watchedBoxes;
    int m_windowLoopLevel = 0;
    bool m_reapQueued = false;
    QMetaObject::Connection m_aboutToBlock;
    QMetaObject::Connection m_awake;
};
