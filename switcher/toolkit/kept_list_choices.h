#pragma once
// Drop-down lists filled anew while the user works (a change of language words their entries
// again) keep the entry the user chose: made before the lists are refilled, this holds each list's
// choice and, when it goes, chooses the same entry again, without telling the list's listeners, so
// nothing is sent.  A list that no longer holds that entry keeps what its refill chose.
//
// User-interface thread only.
#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

#include <initializer_list>
#include <utility>
#include <vector>

class KeptListChoices {
  public:
    /// Lists may be null: they are passed over.
    KeptListChoices(std::initializer_list<QComboBox *> lists) {
        for (QComboBox *list : lists)
            if (list)
                m_choices.emplace_back(list, list->currentIndex());
    }
    ~KeptListChoices() {
        for (const auto &[list, index] : m_choices) {
            if (!list || index < 0 || index >= list->count())
                continue;
            const QSignalBlocker quiet(list.data());
            list->setCurrentIndex(index);
        }
    }
    KeptListChoices(const KeptListChoices &) = delete;
    KeptListChoices &operator=(const KeptListChoices &) = delete;

  private:
    std::vector<std::pair<QPointer<QComboBox>, int>> m_choices;
};
