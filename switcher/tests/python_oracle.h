#pragma once
// Runs a python3 script as an independent reader of the files the program writes.  The script
// gets the arguments after it and prints its answer (JSON) on standard output.
#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

inline QJsonDocument runPython(const char *script, const QStringList &arguments) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    const bool finished = python.waitForFinished(20000);
    EXPECT_TRUE(finished) << "python3 did not finish";
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}
