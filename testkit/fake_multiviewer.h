#pragma once
// A fake multiviewer speaking the text protocol at the far end of a pseudo-terminal, a loopback
// TCP connection (the fake is the server) or loopback UDP, recording every line it received.  It
// plays one model (setModel; a generic four-output device unless told) and keeps a device's state:
//
//   "GET OUT2 RESOLUTION" CR     -> "OUT2 RESOLUTION 1920x1080p60" CR  (the model's default
//                                   resolution; nothing for a parameter it lacks)
//   "GET OUT RESOLUTION" CR      -> "OUT RESOLUTION ..." CR, output 1's (a one-output device)
//   "SET OUT RESO-USER 1600 900" CR -> output 1's user resolution (a one-output device), echoed
//   "SET OUT2 WINDOW3 IN HDMI1" CR -> stores HDMI1 under the longest parameter it knows that the
//                                   words begin with, and echoes "OUT2 WINDOW3 IN HDMI1" CR
//   "GET OUT2 MULTIVIEW-SYNC" CR -> output 2's layout as set: mode, the inputs of windows 1..4
//                                   and the mode's parameters
//   "SET IN2 EDID-USER 00 FF ..." CR  -> "IN2 EDID-USER OK" CR for an image of 256 byte values
//   "GET OUT2 OUTPORT-EDID" CR   -> "OUT2 OUTPORT-EDID 00 FF FF ..." CR: the 256 bytes of the EDID
//                                   of the display on output 2 (FakeEdid::DisplayImage)
//   "SET SAVE SCENE 3" CR        -> keeps every output's layout and routing as preset 3, and
//                                   echoes the setting; "SET LOAD SCENE 3" CR puts them back
//
// A request can be given a script of its own (setReply, or --reply on the command line: a device
// that withholds or refuses one answer); an explicit value (setValue) wins over what the fake would
// work out.  The faults are those of FakeTextDevice.
#include "testkit/fake_multiviewer_model.h"
#include "testkit/fake_text_device.h"

#include <QMap>

class FakeMultiviewer : public FakeTextDevice {
  public:
    /// Where the UDP device listens by default: a loopback address of its own, so that the program
    /// can bind the device's port number on 127.0.0.1 (datagrams from 127.0.0.2 come from a
    /// stranger, see replyFromOtherPeer).
    static inline const IpAddress kUdpDevice = IpAddress::parse(u"127.0.0.3");

    FakeMultiviewer();
    ~FakeMultiviewer() override;

    quint16 startUdp(const IpAddress &address = kUdpDevice) { return FakeTextDevice::startUdp(address); }

    /// Takes the options a person gives on the fake's command line (see help()); false, with the
    /// reason in error, for an option it does not know or a model it cannot find.
    bool configure(const QStringList &options, QString &error);
    /// The lines of --help that describe the options of configure().
    static QString help();

    // ---- script ----
    /// Plays the model from now on: every value back to that model's factory state.
    void setModel(const FakeMultiviewerModel &model);
    /// The device's value of a parameter ("OUT2 RESOLUTION"); "" when it lacks it.
    QString value(const QString &parameter) const;
    void setValue(const QString &parameter, const QString &value);
    /// The lines answered to exactly this request line (in place of the table); an empty list
    /// answers it with nothing.
    void setReply(const QString &request, const QStringList &replyLines);
    /// The request line is answered from the table again.
    void clearReply(const QString &request);
    /// The starting values of a device of the model.
    static QMap<QString, QString> defaultValues(const FakeMultiviewerModel &model = {});

    /// The byte values of the last user EDID confirmed, as received ("00 FF ...").
    QString userEDID() const;

  protected:
    QStringList answer(const QString &line) override;

  private:
    static constexpr int kUserEDIDBytes = 256;

    QStringList answerQuery(const QString &parameter) const;
    QStringList answerSet(QString rest);
    QStringList answerUpload(const QString &rest);
    QStringList displayEDID(const QString &outputWord) const;
    void routeInput(const QString &parameter, const QString &value);
    bool keepScene(const QString &parameter, const QString &value);
    QString layoutReport(const QString &prefix) const;
    QString matrixRoute() const;
    QString valueOr(const QString &parameter, const QString &fallback) const;
    QString longestKnownParameter(const QString &words) const;

    // Under lock().
    FakeMultiviewerModel m_model;
    QMap<QString, QString> m_values;
    QMap<QString, QStringList> m_replies;
    QMap<QString, QMap<QString, QString>> m_scenes; // preset number -> the layout and routing values
    QString m_userEDID;
};
