/*
 * Makes two network namespaces, joins them with a veth pair by running the ip tool, and moves the
 * calling thread into the program side. On Linux a namespace belongs to a thread, so work in
 * another namespace is done by a short-lived thread that is joined at once. The caller's own
 * thread moves only as the last step of setUp(), and the destructor moves the thread it runs on
 * back, so the lab must end on the thread that set it up.
 */
#include "testkit/net_lab.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Uses thread-self because /proc/self gives the main thread's namespace, which can differ from
// that of the calling thread.
int OpenThreadNamespace() {
    return ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
}

} // namespace

NetLab::~NetLab() {
    if (m_entered)
        ::setns(m_original, CLONE_NEWNET);
    for (const int fd : {m_original, m_program, m_device})
        if (fd >= 0)
            ::close(fd);
}

// A namespace made by a short-lived thread, so the caller's own namespace stays as it is; the
// returned descriptor keeps the namespace alive.
int NetLab::newNamespace() {
    int fd = -1;
    std::thread maker([&fd] {
        if (::unshare(CLONE_NEWNET) == 0)
            fd = OpenThreadNamespace();
    });
    maker.join();
    return fd;
}

bool NetLab::runIp(int ns, const QStringList &args, QByteArray *output) {
    if (ns < 0)
        return false;
    int pipeEnds[2] = {-1, -1};
    if (output && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    bool ok = false;
    // A child process starts in the namespace of the thread that makes it.
    std::thread runner([&] {
        if (::setns(ns, CLONE_NEWNET) != 0)
            return;
        std::vector<std::string> words{"ip"};
        for (const QString &arg : args)
            words.push_back(arg.toStdString());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (output)
            ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        pid_t child = -1;
        const int spawned = ::posix_spawnp(&child, "ip", &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        // The read below ends only when every write end is closed; with this one left open it
        // would wait forever after the child had exited.
        if (output)
            ::close(pipeEnds[1]);
        if (spawned != 0)
            return;
        // The output is read to its end before waitpid(): a child that filled the pipe would
        // otherwise block and never exit.
        if (output) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
                if (n > 0)
                    output->append(buffer, n);
                else if (errno != EINTR)
                    break;
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    runner.join();
    if (output)
        ::close(pipeEnds[0]);
    return ok;
}

// The deadline is looked at only after a failed probe, so both ends are probed at least once and a
// ready pair costs no sleep.
bool NetLab::waitUntilPairPasses() const {
    const auto passes = [](int ns, const char *name) {
        QByteArray text;
        return runIp(ns, {"-o", "link", "show", "dev", name}, &text) && text.contains("state UP") &&
               !text.contains("qdisc noop");
    };
    QDeadlineTimer deadline(5000);
    while (!(passes(m_program, "vlab0") && passes(m_device, "vlab1"))) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // polling the kernel's state
    }
    return true;
}

QString NetLab::setUp(const Options &options) {
    m_original = OpenThreadNamespace();
    m_program = newNamespace();
    m_device = newNamespace();
    if (m_original < 0 || m_program < 0 || m_device < 0)
        return QStringLiteral("cannot make network namespaces (needs root): %1").arg(std::strerror(errno));
    // The ip tool runs as a process of its own, where /proc/self would mean ip itself, so the path
    // carries this process's number.
    const QString deviceNs = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_device);
    bool ok = ipOnProgramSide({"link", "set", "lo", "up"}) && ipOnDeviceSide({"link", "set", "lo", "up"});
    if (ok && options.withVeth) {
        // The order matters: the pair must exist before its ends get addresses, and vlab1 must be
        // up before a route can use it. The first failing step stops the rest.
        ok = ipOnProgramSide(
                 {"link", "add", "vlab0", "type", "veth", "peer", "name", "vlab1", "netns", deviceNs}) &&
             ipOnProgramSide({"addr", "add", "10.77.0.1/24", "dev", "vlab0"}) &&
             ipOnProgramSide({"link", "set", "vlab0", "up"}) &&
             ipOnDeviceSide({"addr", "add", "10.77.0.2/24", "dev", "vlab1"}) &&
             ipOnDeviceSide({"link", "set", "vlab1", "up"}) &&
             ipOnDeviceSide({"route", "add", "default", "dev", "vlab1"});
        ok = ok && waitUntilPairPasses();
    }
    if (!ok)
        return QStringLiteral("cannot build the veth pair with the ip tool");
    if (::setns(m_program, CLONE_NEWNET) != 0)
        return QStringLiteral("cannot enter the program's namespace: %1").arg(std::strerror(errno));
    // Set only once the thread has moved, so that after a failed setUp() the destructor just
    // closes descriptors.
    m_entered = true;
    return {};
}
