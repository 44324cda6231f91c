/*
 * Maps each transport result to a fixed English word.
 */
#include "platform/io_status.h"

QString describe(IoStatus status) {
    switch (status) {
    case IoStatus::Ok:
        return QStringLiteral("ok");
    case IoStatus::Timeout:
        return QStringLiteral("timeout");
    case IoStatus::Woken:
        return QStringLiteral("woken");
    case IoStatus::Closed:
        return QStringLiteral("closed");
    case IoStatus::NotOpen:
        return QStringLiteral("not open");
    case IoStatus::NotFound:
        return QStringLiteral("not found");
    case IoStatus::AccessDenied:
        return QStringLiteral("access denied");
    case IoStatus::Busy:
        return QStringLiteral("busy");
    case IoStatus::Refused:
        return QStringLiteral("refused");
    case IoStatus::Unsupported:
        return QStringLiteral("unsupported");
    case IoStatus::Error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default label, so a compiler that checks switches over enums can point out a newly added
    // status that lacks its case.
    return QStringLiteral("unknown");
}
