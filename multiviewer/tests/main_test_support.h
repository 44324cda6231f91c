#pragma once
// A fresh MAIN state for each test, with the program folder and the per-user folder in a temporary
// folder of the test's own.
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/common_state.h"

#include "platform/app_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace MainTest {

/// Two language files listed, as the language module lists them: EN is language 1, RU language 2.
inline void listTwoLanguages() {
    basTONGUE::ResetState();
    basTONGUE::state().gTongueCodes = QStringList{QString(), QStringLiteral("EN"), QStringLiteral("RU")};
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray fixture(const char *name) {
    return readFile(QStringLiteral(VELTARO_TEST_DATA "/") + QLatin1String(name));
}

/// UTF-8 with byte-order mark and CR LF line ends, as the program writes its files.
inline QByteArray utf8File(const QStringList &lines) {
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

class FreshMain : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        QDir().mkpath(programFolder());
        QDir().mkpath(userFolder());
        AppFolders::setProgramFolder(programFolder());
        AppFolders::setUserFolder(userFolder());
        ResetCommonState();
        listTwoLanguages();
        MAIN::ResetGlobals();
    }

    void TearDown() override {
        AppFolders::setProgramFolder(QString());
        AppFolders::setUserFolder(QString());
        basTONGUE::ResetState();
        MAIN::ResetGlobals();
    }

    QString programFolder() const { return m_folder.path() + QStringLiteral("/program"); }
    QString userFolder() const { return m_folder.path() + QStringLiteral("/user"); }

    void writeProgramFile(const char *name, const QByteArray &bytes) const {
        writeFile(programFolder() + QLatin1Char('/') + QLatin1String(name), bytes);
    }

    static void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    QTemporaryDir m_folder;
};

} // namespace MainTest
