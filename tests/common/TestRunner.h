#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Lets one test program hold several test classes. Each class registers with
// VELBROOK_TEST_CLASS in its source file; the runner's main() (a program
// without a main of its own gets it) runs them in link order. Names on the
// command line pick what runs: a class name runs that class, a test function
// name (with an optional ":tag") runs that function in the class that has it,
// e.g. "tst_inf TestInfScanner" or "tst_inf TestInfScanner scanEvents -v2".
namespace TestRunner {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct Registration
{
    Registration(const QMetaObject &testClass, Factory factory);
};

} // namespace TestRunner

#define VELBROOK_TEST_CLASS(TestClass)                                                                       \
    static const TestRunner::Registration registration##TestClass(                                           \
        TestClass::staticMetaObject, [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); });
