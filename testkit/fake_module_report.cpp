/*
 * Builds the fixed settings data of a network module by joining type bytes and texts in table
 * order.
 */
#include "testkit/fake_module_report.h"

#include <initializer_list>
#include <utility>

namespace FakeModuleReport {

QByteArray Fields() {
    const std::initializer_list<std::pair<int, const char *>> fields = {
        {0, "263"},
        {1, "001CC2102030"},
        {2, "STATIC,10.77.0.2,255.255.255.0,10.77.0.254"},
        {3, "qorvu,qorvu"},
        {4, "80"},
        {5, "1900"},
        {6, "TCPS,10.77.0.1,5000"},
        {7, "115200,8,1,NONE,NFC"},
        {8, "MATRIX-NET"},
    };
    QByteArray data;
    for (const auto &[type, text] : fields)
        data.append(char(type)).append(text);
    return data;
}

} // namespace FakeModuleReport
