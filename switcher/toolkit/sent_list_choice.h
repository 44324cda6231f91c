#pragma once
// A drop-down list whose choice goes to the device ("All Outputs to": the input every output is
// switched to) shows what was sent, never a choice that was not: the choice goes back to the entry
// sent last before it is sent (a box may say why it was not, or that it waits for the device), and
// shows once it is.  The entry sent is kept here, not in the list: a list filled anew (a change of
// language) or made anew (its page laid out again) shows it again.
//
// User-interface thread only.
#include <functional>

class QComboBox;

class SentListChoice {
  public:
    /// The entry the user chose in list, handed to send; when send says it went (or waits to go
    /// once the device is read), it is the one sent and the list shows it.  The list's listeners
    /// hear nothing of these changes.
    void send(QComboBox *list, const std::function<bool(int entry)> &send);
    /// The entry was sent another way (a choice that waited for the device): the list shows it.
    void show(QComboBox *list, int entry);
    /// The list was filled: it shows the entry sent last, or, where it holds no such entry, its
    /// first, which then counts as the one sent.
    void filled(QComboBox *list);
    /// The entry sent last (the list's first until one is sent).
    int sent() const { return m_sent; }

  private:
    static void choose(QComboBox *list, int entry);

    int m_sent = 0;
};
