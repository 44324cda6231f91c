/*
 * Two boxes run in sequence, and the splice check returns before the question can appear. The
 * caller gets the same false for a refusal and for a declined question, so it cannot tell them
 * apart, but the user has already seen a box in either case.
 */
#include "switcher/pages/factory_reset_question.h"

#include "switcher/files/language_table.h"

#include "platform/dialogs.h"

bool AskFactoryReset(const LanguageTable &language,
                     bool screenSpliced,
                     QWidget *page,
                     QWidget *questionOwner) {
    const QString caption = language.text(u"String_MatrixSwitch");
    if (screenSpliced) {
        Forms::MsgBox(language.text(u"Notification_PleaseCancelScreenStitchingFirst"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Information,
                      caption,
                      1,
                      page);
        return false;
    }
    return Forms::MsgBox(language.text(u"Info_RestoryFactoryConfirm"),
                         Forms::MsgButtons::YesNo,
                         Forms::MsgIcon::Exclamation,
                         caption,
                         1,
                         questionOwner) == Forms::MsgAnswer::Yes;
}
