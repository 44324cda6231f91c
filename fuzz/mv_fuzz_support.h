#pragma once
// What the multiviewer's file-reader fuzz targets share: a private program folder and user folder,
// and writing the fuzz input as the file a reader opens.
#include "common/bas_tongue.h"

#include "platform/app_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace MvFuzz {

/// The folders of this process, made once.
inline const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        QDir().mkpath(dir.path() + QStringLiteral("/program"));
        QDir().mkpath(dir.path() + QStringLiteral("/user"));
        AppFolders::setProgramFolder(dir.path() + QStringLiteral("/program"));
        AppFolders::setUserFolder(dir.path() + QStringLiteral("/user"));
        return true;
    }();
    (void)ready;
    return dir;
}

/// Writes the input as the named file of the program folder and returns its path.
inline QString writeProgramFile(const char* name, const uint8_t* data, size_t size)
{
    const QString path = folder().path() + QStringLiteral("/program/") + QLatin1String(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    return path;
}

/// Two language files listed: EN and RU.
inline void listTwoLanguages()
{
    basTONGUE::state().gTongueCodes = QStringList{QString(), QStringLiteral("EN"), QStringLiteral("RU")};
}

} // namespace MvFuzz
