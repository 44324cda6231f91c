#pragma once
// The fixture of the discovery tests: a NetLab (the test thread works on its program side,
// 10.77.0.1) with a fake network module listening on its device side (10.77.0.2).  Nothing the
// tests send can leave the lab.
#include "testkit/fake_net_module.h"
#include "testkit/net_lab.h"

#include <gtest/gtest.h>

class DiscoveryLab : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString why = lab.setUp(labOptions());
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(fake.start(lab.deviceNamespace()));
    }
    virtual NetLab::Options labOptions() const { return {}; }

    // Declared first, so it ends last: the module's sockets and the fake are gone by then.
    NetLab lab;
    FakeNetModule fake;
};

inline QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}
