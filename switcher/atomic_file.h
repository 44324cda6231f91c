#pragma once
// Files that replace older ones are written to a temporary file in the same folder and renamed
// over the old one, so a crash or a full disk mid-write leaves the old file whole.
#include <QByteArray>
#include <QString>

/// Writes `bytes` as the whole new content of `path`; false when the file cannot be written (the
/// old file, if any, is then unchanged).
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
