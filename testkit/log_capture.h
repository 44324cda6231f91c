#pragma once
// Every message of the process while a LogCapture lives, debug messages of the programs included:
// what the programs would have written to stderr.
#include <QString>
#include <QtMessageHandler>

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    /// The messages so far, one per line.
    QString text() const;

  private:
    QtMessageHandler m_previous = nullptr;
};
