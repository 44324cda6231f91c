#pragma once
// A fake HDBaseT extender pair (transmitter "TX" and receiver "RX") at the far end of a
// pseudo-terminal, answering the extender program's text protocol as the pair does and recording
// every line it received:
//
//   "GET TX CPU-TEMP" CR          -> "TX CPU-TEMP 47C" CR   (nothing for a parameter it lacks)
//   "SET RX HDBTPOC OFF" CR       -> stores OFF and answers "RX HDBTPOC OFF" CR
//   "SET TX HDBTPOC WARM" CR      -> refused: answers the value kept, "TX HDBTPOC AUTO" CR
//   "SET TX CEC-MUTE" CR          -> carries out the control command and answers "TX CEC-MUTE" CR
//
// Settings are taken only with a value the pair knows (the tokens of its lists, the minutes of its
// time-outs, three overheat temperatures in order); the status values cannot be set.  Answers can
// begin with the "GET " echo of some firmware, end with CR LF, and show every fault of
// FakeTextDevice.
#include "testkit/fake_text_device.h"

#include <QMap>

class FakeExtender : public FakeTextDevice {
  public:
    FakeExtender();
    ~FakeExtender() override;

    /// Takes the options a person gives on the fake's command line (see help()); false, with the
    /// reason in error, for an option it does not know.
    bool configure(const QStringList &options, QString &error);
    /// The lines of --help that describe the options of configure().
    static QString help();

    /// The pair's value of a parameter; every parameter starts with a plausible value (see
    /// defaultValues()).
    QString value(const QString &side, const QString &word) const;
    void setValue(const QString &side, const QString &word, const QString &value);
    /// Takes a parameter away, as older firmware that lacks it: a request for it gets no answer.
    void removeValue(const QString &side, const QString &word);
    /// Answers begin with "GET " (some firmware echoes the request word).
    void setGetPrefix(bool on);

    /// The starting values, keyed "<side> <word>".
    static QMap<QString, QString> defaultValues();

  protected:
    QStringList answer(const QString &line) override;

  private:
    QStringList reply(const QString &key) const;

    // Under lock().
    QMap<QString, QString> m_values;
    bool m_getPrefix = false;
};
