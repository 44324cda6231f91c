#pragma once
// The video-wall program on a serial line to a fake chain of two units with four outputs each,
// made as a user starts it: the fixture pins the line, writes the serial settings and makes the
// program; the test may change its parts, then start() connects it.
#include "videowall/tests/videowall_test_support.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

class FakeChainProgramTest : public VideoWallProgramTest {
  protected:
    ~FakeChainProgramTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    /// The line to the fake, the settings that use it and the program, not yet started; pages in
    /// standIns are stand-ins.
    void makeOnChain() {
        fake.setAnswerer(chain.answerer());
        const QString line = fake.startPty();
        ASSERT_FALSE(line.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + line.toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM1\r\n");
        make();
    }

    FakeChain chain{{4, 4}};
    FakeMatrix fake;
};
