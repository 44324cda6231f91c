/*
 * Turns the text of a script into a map from command byte to the frames that answer it. parse()
 * goes line by line, reads both sides of the first colon as hexadecimal and has FakeFrame build
 * each reply; the first faulty line ends it with a message and no map.
 */
#include "testkit/fake_script.h"

#include "testkit/fake_frame.h"

#include <QRegularExpression>
#include <QStringList>

namespace FakeScript {

namespace {

/// A hexadecimal text of whole bytes (blanks ignored), or none.
std::optional<QByteArray> hexBytes(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // An empty text matches too and gives an empty array, not none, so callers check the size
    // themselves.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

std::optional<Answers> parse(const QString &text, QString &error) {
    Answers answers;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype colon = line.indexOf(u':');
        const std::optional<QByteArray> command = hexBytes(line.left(colon));
        // Without a colon, left(-1) is the whole line, so a lone "95" would pass as a command but
        // for the first test.
        if (colon < 0 || !command || command->size() != 1) {
            error = QStringLiteral("line %1: \"%2\" does not start with a command and a colon")
                        .arg(n + 1)
                        .arg(line);
            return std::nullopt;
        }
        // Creates the entry even when no reply follows, and a command named again adds to its
        // earlier frames.
        QList<QByteArray> &frames = answers[std::uint8_t(command->at(0))];
        const QString replies = line.mid(colon + 1).trimmed();
        for (const QString &reply : replies.split(u'|', Qt::SkipEmptyParts)) {
            const std::optional<QByteArray> bytes = hexBytes(reply);
            if (!bytes || bytes->isEmpty() || bytes->size() > 254) {
                error = QStringLiteral("line %1: \"%2\" is no command with its data")
                            .arg(n + 1)
                            .arg(reply.trimmed());
                return std::nullopt;
            }
            frames << FakeFrame::build(std::uint8_t(bytes->at(0)), bytes->mid(1));
        }
    }
    return answers;
}

} // namespace FakeScript
