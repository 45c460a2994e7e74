#pragma once

#include <QObject>
#include <vector>

// The test classes of this program register here; main() runs them all.
namespace InfTestRunner {

using Factory = QObject *(*)();

std::vector<Factory> &factories();

struct Registration
{
    explicit Registration(Factory factory) { factories().push_back(factory); }
};

} // namespace InfTestRunner

#define INF_TEST(TestClass) \
    static const InfTestRunner::Registration registration##TestClass([]() -> QObject * { return new TestClass; });
