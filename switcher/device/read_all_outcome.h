#pragma once
// How a read-all ends: its closing line in the Switch page's status box ("All Information
// Succeeded!" or "failed!"), written once, after its last read.
//
// A read-all runs from its request to its closing line.  Its reads are answered, or go unanswered
// or refused, which the program's reply handling names in the status box and reports here.  The
// program ends it when the link that carries commands has sent and waited for every read it asked
// for (finish), or at once when it cannot go on (cutShort): a read every later one depends on went
// unanswered, or the device refused a command and the link's queue was emptied.  It succeeds only
// when none of its reads failed.
//
// User-interface thread only.
#include <QString>
#include <QStringList>

#include <functional>

class ReadAllOutcome {
  public:
    /// Writes the closing line in the program's words.
    using ClosingLine = std::function<void(bool succeeded)>;

    explicit ReadAllOutcome(ClosingLine closingLine) : m_closingLine(std::move(closingLine)) {}

    /// A read-all was requested: one running before is forgotten without a closing line.
    void started();
    bool running() const { return m_running; }

    /// A read of `what` (as the status lines name it) went unanswered: the running read-all will not
    /// succeed.  True when the status box is to name it: always outside a read-all, once inside one
    /// (a port whose every read fails is named once).
    bool readFailed(const QString &what);
    /// Every read of the running read-all is answered or failed: it ends, succeeded unless one failed.
    void finish();
    /// The running read-all cannot go on: it ends now, failed.
    void cutShort();
    /// Whether an answer about `what` comes late: the running or the last read-all named it failed.
    /// The program shows what such an answer says but writes no progress line for it: one line per
    /// read, the failure.  Until the next read-all.
    bool late(const QString &what) const { return m_named.contains(what); }
    /// A read-all ran and wrote its closing line: the answers to its reads that come now are shown,
    /// but they write no line and ask for nothing more, so the closing line stays its last.  Until
    /// the next read-all.
    bool over() const { return m_begun && !m_running; }
    /// An answer about `what` that the read-all which closed named failed: its late answer, shown,
    /// but asking for nothing more (no frame goes out because of it).  Until the next read-all.
    bool lateAfterClosing(const QString &what) const { return over() && late(what); }

  private:
    void close(bool succeeded);

    ClosingLine m_closingLine;
    bool m_begun = false;
    bool m_running = false;
    bool m_failed = false;
    QStringList m_named; ///< what the running (or the last) read-all named failed
};
