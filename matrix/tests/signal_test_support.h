#pragma once
// The Signal Settings page in the running program against a fake matrix that answers the port reads
// like a device with HDMI boards: every input sees 1920x1080p60, every output reports its type and
// formats, and chosen outputs stay silent.
#include "matrix/tests/switching_test_support.h"

#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <map>
#include <mutex>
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

/// Answers like a matrix of outputs × inputs with HDMI boards; the option bits leave out inputs
/// 2–3 and outputs 2–3.
class SignalDevice {
  public:
    SignalDevice(int outputs, int inputs) : m_outputs(outputs), m_inputs(inputs) {}

    void silenceOutput(int output) {
        std::lock_guard lock(m_lock);
        m_silent.insert(output);
    }
    /// The board type an input reports instead of HDMI.
    void setInputType(int input, int type) {
        std::lock_guard lock(m_lock);
        m_inputTypes[input] = type;
    }

    QList<QByteArray> answer(const QByteArray &f) {
        const std::uint8_t command = std::uint8_t(f.at(2));
        const QByteArray d = DataOf(f);
        const auto b = [&d](int k) { return int(std::uint8_t(d.at(k))); };
        switch (command) {
        case 0x95:
            return {FakeMatrix::frame(0x95, Bytes({0x00, m_outputs, m_inputs}))};
        case 0x12: {
            QByteArray routes;
            for (int output = 0; output < m_outputs; ++output)
                routes.append(char(output % m_inputs));
            return {FakeMatrix::frame(0x11, routes)};
        }
        case 0x46:
            return {FakeMatrix::frame(0x46, Bytes({0x00, 0xF0, 0xFF, 0xFD, 0xFF, 0xFD}))};
        case 0x45:
            return {FakeMatrix::frame(0x45, Bytes({0x00, 0xF0}) + QByteArray(10, '\0'))};
        case 0xB0:
            if (b(1) == 0xE0) // an input's type: HDMI on model 0, its timing, then its format
                return {FakeMatrix::frame(0xB0, Bytes({b(0), 0xE0, inputType(b(0)), 0})),
                        FakeMatrix::frame(0xB6, Bytes({b(0), 0xE0, 0x07, 0x80, 0x04, 0x38, 1, 60})),
                        FakeMatrix::frame(0xB1, Bytes({b(0), 0xC0, 6})),
                        FakeMatrix::frame(0xB1, Bytes({b(0), 0xE0, 6}))};
            return {f};
        case 0xB7: {
            std::lock_guard lock(m_lock);
            if (b(1) != 0x80 || m_silent.count(b(0)))
                return {};
            // All four parts: HDMI on board model 1, signal 1920x1080p50, output 1920x1080p60.
            return {FakeMatrix::frame(0xB7, Bytes({b(0), 0x80, 0x0F, 7, 7, 7, 7, 1}))};
        }
        case 0x49:
            if (b(1) == 0xB0) // option 5 is on for odd outputs
                return {FakeMatrix::frame(0x49, Bytes({b(0), 0xB0, 5, b(0) % 2}))};
            return {f};
        default:
            return {f};
        }
    }

  private:
    int inputType(int input) {
        std::lock_guard lock(m_lock);
        const auto it = m_inputTypes.find(input);
        return it == m_inputTypes.end() ? BoardType::kHdmi : it->second;
    }

    const int m_outputs;
    const int m_inputs;
    std::mutex m_lock;
    std::set<int> m_silent;
    std::map<int, int> m_inputTypes;
};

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

    /// Starts on TCP with the answering device, connects and waits for the last output's option
    /// read (the end of the read-all).
    void connectToDevice(int outputs, int inputs) {
        fake.setAnswerer([this](const QByteArray &f) { return device->answer(f); });
        if (!device)
            device = std::make_unique<SignalDevice>(outputs, inputs);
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

    std::unique_ptr<SignalDevice> device;
};
