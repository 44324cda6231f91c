#pragma once
// What the link tests share: a record of everything a link delivered to the user-interface thread,
// and waiting for it with the Qt event loop running.
#include "switcher/link/link_context.h"

#include <QList>
#include <QTest>

#include <utility>

struct Delivered {
    QList<QByteArray> frames;
    QList<std::pair<TrafficSide, QString>> traffic;
    QList<QByteArray> givenUp;
    QList<QByteArray> unanswered;
    QList<LinkFault> faults;

    LinkEvents events() {
        LinkEvents e;
        e.frameReceived = [this](const QByteArray &f) { frames << f; };
        e.trafficLogged = [this](TrafficSide side, const QString &text) { traffic << std::pair(side, text); };
        e.commandGivenUp = [this](const QByteArray &f) { givenUp << f; };
        e.commandUnanswered = [this](const QByteArray &f) { unanswered << f; };
        e.failed = [this](const LinkFault &fault) { faults << fault; };
        return e;
    }
};

/// Runs the event loop until condition holds or the time runs out.
template <typename Condition> bool eventually(Condition condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

inline QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}
