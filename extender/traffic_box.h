#pragma once
// The traffic box of the extender's main window (labX): the last commands sent and the reply lines
// received, as text.  The link writes it; the window shows whatever changed() hands it, in a
// TrafficView, which keeps still while the user selects in it.  Line breaks are CR LF.
#include <QObject>
#include <QString>

class TrafficBox : public QObject {
    Q_OBJECT
  public:
    /// How much of the old content stays in front of an appended line.
    static constexpr qsizetype kKeptCharacters = 100;

    QString Text() const { return m_text; }
    /// Replaces the whole content.
    void setText(const QString &text);
    /// The new content is the last 100 characters of the old one, CR LF and the line.
    void appendLine(const QString &line);
    void clear() { setText(QString()); }

  signals:
    void changed(const QString &text);

  private:
    QString m_text;
};
