/*
 * Joins program version, caller's text and local time into one comment line.
 */
#include "common/mod_ini_stamp.h"

#include "common/qvo_add.h"
#include "platform/version_info.h"

namespace modIniStamp {

QString VersionText() {
    const VersionInfo::Program &program = VersionInfo::current();
    return QString::fromUtf8(program.productName) + QStringLiteral(" v") + QString::number(program.major) +
           u'.' + QString::number(program.build) + u' ';
}

QString CreatedText() {
    return QStringLiteral("  - created automatically at ") + Qvo_add::FormatDateTime(Qvo_add::Now());
}

// A line break in text would end the comment early, leaving the rest to be read as data.
QString StampLine(const QString &text) {
    return u';' + VersionText() + text + CreatedText();
}

} // namespace modIniStamp
