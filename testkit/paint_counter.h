#pragma once
// Counts the paint events that widgets receive, so that a test can show that setting a control to
// what it already shows repaints nothing (and that a real change does repaint).
#include <QHash>
#include <QObject>
#include <QString>

#include <initializer_list>

class QWidget;

class PaintCounter : public QObject {
  public:
    explicit PaintCounter(std::initializer_list<QWidget *> widgets = {});
    /// Counts this widget's paint events too.
    void watch(QWidget *widget);
    /// Paint events this widget received since it was watched or since the last reset().
    int count(const QWidget *widget) const;
    /// Paint events of every watched widget together.
    int total() const;
    /// "name=count" of every watched widget that painted, for a failure message.
    QString painted() const;
    void reset();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QHash<const QObject *, int> m_counts;
};

/// Lets every pending update become paint events (the window must be shown and exposed).
void FlushPaints();
