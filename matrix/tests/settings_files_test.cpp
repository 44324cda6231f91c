// What the matrix program leaves of its settings files, started as main() starts it: config.ini,
// which holds the password digests and the module's login, readable by the user alone, and no
// temporary file of a save that was killed part-way.
#include "matrix/tests/matrix_test_support.h"

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void makeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(MatrixProgramTest, ConfigIniIsNarrowedToItsOwnerWhenTheEndWritesIt) {
    writeConfig("g_AppAutoConnectFlag=0\r\nModulePassword=qorvu\r\n");
    const QString path = userFile(QStringLiteral("config.ini"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    start();
    window().close();
    EXPECT_TRUE(fileBytes(path).contains("CryptInfo_Admin="));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(MatrixProgramTest, AStartRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString stale[] = {userFile(".config.ini.k3j9a.tmp"), programFile(".Language-English.ini.1z.tmp")};
    for (const QString &path : stale)
        makeFile(path, "[USER-DATA]\r\nModulePassword=qorvu\r\n");
    // Another program's file beside the program stays.
    const QString others = programFile(".Config_Other.ini.b2.tmp");
    makeFile(others, "theirs");
    start();
    for (const QString &path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(others));
}
