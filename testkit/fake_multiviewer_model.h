#pragma once
// What a fake multiviewer needs to know of the model it plays: its ports, microphones and the value
// lists of its models file entry, read by the fake's own small reader (so that a fault in the
// program's reader cannot hide on both sides).  The default is a generic device of four outputs,
// four inputs HDMI1..HDMI4 and two microphones, without lists.
#include <QString>
#include <QStringList>

struct FakeMultiviewerModel {
    QString name;
    int outputs = 4;
    QStringList inputCodes{"HDMI1", "HDMI2", "HDMI3", "HDMI4"};
    int microphones = 2;
    QStringList resolutions, edidModes, duckings, comBauds, rotations, testPatterns, testTimings;
    QString defaultResolution, defaultEDID, defaultDucking, defaultComBaud, defaultTestPattern,
        defaultTestTiming;
    /// Address, mask, gateway and port, separated by ",".
    QString ipParameters = QStringLiteral("192.168.0.247,255.255.255.0,192.168.0.1,23");

    /// The entry "model=name" of a models file; false, with the reason in error, when the file
    /// cannot be read or has no such model.
    static bool read(const QString &path, const QString &name, FakeMultiviewerModel &model, QString &error);

    /// The value a device comes from the factory with: the model's default where its list holds it,
    /// else the list's first entry that is a value rather than a mode ("USER"), else fallback.
    static QString factoryValue(const QStringList &list, const QString &preferred, const QString &fallback);
};
