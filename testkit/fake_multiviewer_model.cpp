/*
 * Reads one model's entry from a key=value text file into the struct that describes a fake device.
 * read() walks the lines, opens the entry at the matching "model" line and hands the lines after
 * it to apply(), until another "model" line closes it. apply() decides by key whether a repeated
 * line appends to the earlier ones or replaces them, and clamps the port counts. factoryValue()
 * works apart from the file and picks a starting value from a given list.
 */
#include "testkit/fake_multiviewer_model.h"

#include <QFile>
#include <QHash>

namespace {

constexpr qsizetype kMaxFileBytes = 1 << 20;

QStringList listItems(const QString &value) {
    QStringList items;
    for (const QString &item : value.split(u','))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

int number(const QString &value, int fallback) {
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : fallback;
}

// One "key=value" line of the named model's entry.
void apply(FakeMultiviewerModel &m, const QString &key, const QString &value) {
    // The keys in these tables must be lower case, because read() lowers them before the call. A
    // value of this first group is kept whole, commas included, and repeated lines add entries in
    // file order.
    const QHash<QString, QStringList *> oneAtATime{{"resolution", &m.resolutions},
                                                   {"edidmode", &m.edidModes}};
    const QHash<QString, QStringList *> lists{{"duckings", &m.duckings},
                                              {"outputrotations", &m.rotations},
                                              {"testpatterns", &m.testPatterns},
                                              {"testtimings", &m.testTimings}};
    const QHash<QString, QString *> texts{{"defaultresolution", &m.defaultResolution},
                                          {"defaultedid", &m.defaultEDID},
                                          {"defaultducking", &m.defaultDucking},
                                          {"defaultcombaud", &m.defaultComBaud},
                                          {"defaulttestpattern", &m.defaultTestPattern},
                                          {"defaulttesttiming", &m.defaultTestTiming},
                                          {"defaultipparameters", &m.ipParameters}};
    if (oneAtATime.contains(key))
        *oneAtATime.value(key) << value;
    else if (key == u"combauds") // a later line replaces the rates
        m.comBauds = listItems(value);
    else if (lists.contains(key))
        *lists.value(key) += listItems(value);
    else if (texts.contains(key))
        *texts.value(key) = value;
    else if (key == u"outputs")
        m.outputs = qBound(1, number(value, 1), 8);
    else if (key == u"micsnumber")
        m.microphones = qBound(0, number(value, 0), 4);
    else if (key == u"defaultinputname" && value.contains(u','))
        m.inputCodes << value.mid(value.indexOf(u',') + 1).trimmed();
}

} // namespace

bool FakeMultiviewerModel::read(const QString &path,
                                const QString &name,
                                FakeMultiviewerModel &model,
                                QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        error = QStringLiteral("cannot read the models file ") + path;
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool found = false;
    bool inModel = false;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (line.trimmed().startsWith(u';') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"model") {
            // The first entry of that name wins: once found is set, a second "model" line with the
            // same name closes the entry just as another name does. Names are compared
            // case-sensitively, unlike keys.
            inModel = !found && value == name;
            if (inModel) {
                // An entry starts with one output and no inputs or microphones instead of the
                // generic device's; otherwise its inputs would be appended after HDMI1..HDMI4.
                // Until a match, the caller's model is untouched.
                model = FakeMultiviewerModel{};
                model.name = value;
                model.outputs = 1;
                model.inputCodes.clear();
                model.microphones = 0;
                found = true;
            }
        } else if (inModel) {
            apply(model, key, value);
        }
    }
    if (!found)
        error = QStringLiteral("the models file %1 has no model %2").arg(path, name);
    return found;
}

QString FakeMultiviewerModel::factoryValue(const QStringList &list,
                                           const QString &preferred,
                                           const QString &fallback) {
    // With USER and 1920x1080p60 listed and preferred empty, the loop passes over USER and returns
    // 1920x1080p60; a list holding just USER gives fallback. A preferred USER is returned if it is
    // listed.
    if (!preferred.isEmpty() && list.contains(preferred))
        return preferred;
    for (const QString &entry : list)
        if (entry != u"USER")
            return entry;
    return fallback;
}
