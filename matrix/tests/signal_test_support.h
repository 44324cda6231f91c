#pragma once
// The Signal Settings page in the running program against the fake matrix with HDMI boards of
// model 1: every input sees 1920x1080p60, every output reports its type and formats, the boards of
// inputs 3-4 and outputs 3-4 are absent, and chosen outputs stay silent.
#include "matrix/tests/switching_test_support.h"

#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"

#include "testkit/fake_matrix_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <set>

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v));
    return bytes;
}

/// The data bytes of a frame as the fake received it.
inline QByteArray DataOf(const QByteArray &frame) {
    return frame.mid(4, std::uint8_t(frame.at(3)));
}

class SignalPageTest : public SwitchingTest {
  protected:
    SignalPageTest() { realSignalPage = true; }

    SignalPage &signal() { return *app->signalPages->page(); }
    QComboBox *list(int id) { return qobject_cast<QComboBox *>(signal().control(id)); }
    QString textOf(int id) { return qobject_cast<QLineEdit *>(signal().control(id))->text(); }
    QString shown(int id) { return list(id)->currentText(); }

    /// A user's choice of an entry in a row's list.
    void choose(int id, int index) {
        QComboBox *box = list(id);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    /// The fake as these tests' device: output boards of model 1, the boards of inputs 3-4 and
    /// outputs 3-4 absent (option bits 0xFFFDFFFD), the silent outputs, and option 5 on for odd
    /// outputs.
    void makeDevice(int outputs, int inputs, const std::set<int> &silentOutputs = {}) {
        deviceMade = true;
        FakeMatrixDevice &device = fake.device();
        device.setSize(outputs, inputs);
        device.setOptionBits(0xFFFDFFFD);
        device.setSilentOutputs(silentOutputs);
        for (int o = 0; o < outputs; ++o) {
            FakePorts::Port port = device.port(false, o);
            port.boardModel = 1;
            port.options[5] = o % 2;
            device.setPort(false, o, port);
        }
    }
    /// The board type an input reports instead of HDMI.
    void setInputType(int input, int type) {
        FakePorts::Port port = fake.device().port(true, input);
        port.boardType = type;
        fake.device().setPort(true, input, port);
    }

    /// Starts on TCP with the device (unless the test made it), connects and waits for the last
    /// output's option read (the end of the read-all).
    void connectToDevice(int outputs, int inputs) {
        if (!deviceMade)
            makeDevice(outputs, inputs);
        startOnTcp(outputs, inputs);
        ASSERT_TRUE(connectAndRead());
        ASSERT_TRUE(received(FakeMatrix::frame(0x49, Bytes({outputs - 1, 0xB0, 5, 0xFF})), 15000));
        settle();
    }

    /// The frames the fake received from the first one of that command on.
    QList<QByteArray> framesFrom(std::uint8_t command) {
        QList<QByteArray> frames = fake.received();
        while (!frames.isEmpty() && std::uint8_t(frames.first().at(2)) != command)
            frames.removeFirst();
        return frames;
    }

    bool deviceMade = false;
};
