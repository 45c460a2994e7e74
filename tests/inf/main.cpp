/*
 * Collects the test classes that registered themselves during static initialisation and runs them
 * one after another, adding up their failures as the exit code.
 */
#include "InfTestRunner.h"

#include <QCoreApplication>
#include <QtTest>
#include <memory>

// The list is local to the function, so it exists whichever source file registers first.
std::vector<InfTestRunner::Factory> &InfTestRunner::factories()
{
    static std::vector<Factory> all;
    return all;
}

// Runs every test class, or only the one named first ("tst_inf TestInfScanner -v2").
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray only = argc > 1 && argv[1][0] != '-' ? QByteArray(argv[1]) : QByteArray();
    QStringList arguments = app.arguments();
    // Left in, the class name would be taken by QTest for a test function.
    if (!only.isEmpty())
        arguments.removeAt(1);

    int failed = 0;
    for (InfTestRunner::Factory factory : InfTestRunner::factories()) {
        const std::unique_ptr<QObject> test(factory());
        if (only.isEmpty() || only == test->metaObject()->className())
            failed += QTest::qExec(test.get(), arguments);
    }
    return failed;
}
