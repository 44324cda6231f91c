#pragma once
// Watches every top-level window of the application from the moment it is shown, so that a test
// can tell whether a program's first drawing was its final look: the size it was shown at and
// every size it took after that.
#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class QWidget;

class WindowSizeWatch : public QObject {
  public:
    WindowSizeWatch(); // watches from now on
    ~WindowSizeWatch() override;

    /// The size window was first shown at; empty when it was not shown while watched.
    QSize shownSize(const QWidget *window) const;
    /// The sizes window took after it was first shown, in order.
    QList<QSize> laterSizes(const QWidget *window) const;
    /// "WxH -> WxH -> ..." of window, for a failure message.
    QString story(const QWidget *window) const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Seen {
        QSize shown;
        QList<QSize> later;
    };
    QHash<const QObject *, Seen> m_seen;
};
