/*
 * Words file failures for the user: reasonIn picks the text for one failure, and fileFailureLines
 * groups a list so that each distinct failure gives one line.
 */
#include "platform/file_failure.h"

#include "platform/file_layer.h"

namespace FileLayer {

QString reasonIn(const Failure &failure, const FailureWords &words) {
    switch (failure.refusal) {
    case Refusal::None:
        return failure.systemReason;
    case Refusal::FolderNotMade:
        // The two-argument arg fills both places in one pass, so a "%2" inside a folder's name
        // stays as it is.
        return words.folderNotMade.arg(failure.folder, failure.systemReason);
    case Refusal::ReadOnly:
        return words.readOnly;
    case Refusal::Folder:
        return words.folder;
    case Refusal::NamedPipe:
        return words.namedPipe;
    case Refusal::Socket:
        return words.socket;
    case Refusal::Device:
        return words.device;
    case Refusal::SpecialFile:
        return words.specialFile;
    case Refusal::TooLarge:
        return words.tooLarge.arg(failure.limitMiB);
    }
    return failure.systemReason;
}

} // namespace FileLayer

FileFailure lastFileFailure(const QString &path) {
    // Call it right after the failure: a later file layer call on this thread, even one that
    // succeeds, overwrites the record.
    return {path, FileLayer::lastFailure()};
}

QStringList fileFailureLines(const QList<FileFailure> &failures, const FileLayer::FailureWords &words) {
    QList<FileLayer::Failure> reasons;
    QList<QStringList> paths;
    for (const FileFailure &file : failures) {
        // All fields must match, and reasons[i] belongs to paths[i]. If a and c fail alike and b
        // otherwise, the lines are "a, c: ..." and "b: ...".
        const qsizetype at = reasons.indexOf(file.failure);
        if (at < 0) {
            reasons.append(file.failure);
            paths.append({file.path});
        } else if (!paths[at].contains(file.path)) {
            paths[at].append(file.path);
        }
    }
    QStringList lines;
    for (qsizetype i = 0; i < reasons.size(); ++i)
        lines << paths[i].join(QStringLiteral(", ")) + QStringLiteral(": ") +
                     FileLayer::reasonIn(reasons[i], words);
    return lines;
}
