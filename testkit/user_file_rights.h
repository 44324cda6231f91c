#pragma once
// A folder the user may not write, also where the tests run as the administrator, whom the
// permission bits do not stop.  While a UserFileRights lives, the thread that made it is refused
// what a folder's or a file's permission bits refuse, as a user is: the capabilities that pass over
// them are out of the thread's effective set, and come back when it ends.  The program's files are
// read and written on the user-interface thread, the test's own.

class UserFileRights {
  public:
    UserFileRights();
    ~UserFileRights();
    UserFileRights(const UserFileRights &) = delete;
    UserFileRights &operator=(const UserFileRights &) = delete;

    /// Whether the permission bits now bind this thread (false where the capabilities could not be
    /// put aside).
    bool binding() const { return m_binding; }

  private:
    bool m_binding = false;
    unsigned m_dropped = 0; // the effective set's bits this object took out (of its first word)
};
