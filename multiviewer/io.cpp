#include "multiviewer/io.h"

#include "platform/do_events.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>

namespace IO {

namespace {

std::unique_ptr<State> gState;

// The receive events of the two link controls: every chunk goes to the reply parser.
void connectReceiveEvents(State &s) {
    QObject::connect(
        &s.MSComm1, &EventTransport::received, [] { ParseReceived(state().MSComm1.takeText()); });
    QObject::connect(
        &s.Winsock1, &EventTransport::received, [] { ParseReceived(state().Winsock1.takeText()); });
}

} // namespace

State::State() : connectPause([](int milliseconds) { Forms::DoEventsFor(milliseconds); }) {}

State &state() {
    Q_ASSERT_X(!QCoreApplication::instance() ||
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               "IO",
               "user-interface thread only");
    if (!gState) {
        gState = std::make_unique<State>();
        connectReceiveEvents(*gState);
        SimInitTable(); // the simulator answers from its defaults even before a model is chosen
    }
    return *gState;
}

void ResetState() {
    // The old link is closed before the new state exists, so both never hold the device at once.
    gState.reset();
    state();
}

} // namespace IO
