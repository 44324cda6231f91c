#pragma once
// Work that worker threads hand to the thread this object lives on (the user-interface thread of
// the link that makes it): each call runs there, in the order posted, after the events posted
// before it, and calls still waiting when the object goes are dropped.  What the posting thread
// did before post() happens before the call; Qt's posted-event queue gives that order behind a
// lock of its own, so it is also told to ThreadSanitizer, which cannot see into Qt.
#include <QObject>

#include <functional>

class PostedCalls : public QObject {
  public:
    /// Any thread.
    void post(std::function<void()> call);

  protected:
    bool event(QEvent *event) override;
};
