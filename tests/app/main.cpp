/*
 * Runs several test classes under one QApplication and returns the sum of their failures, so zero
 * means that those run have passed. Function names on the command line choose the classes, because
 * qExec takes a name its class lacks as an error.
 */
#include "AppTests.h"

#include <QApplication>
#include <QMetaMethod>
#include <QtTest>

namespace {

// True when the command line names no test function, or one of this class's.
bool isAskedFor(const QObject &tests, int argc, char **argv)
{
    static const QList<QByteArray> optionsWithValue = {"-o", "-maxwarnings", "-eventdelay", "-keydelay",
                                                       "-mousedelay", "-platform"};
    bool namesFunctions = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        // Skips options and their values: the file name after -o would otherwise count as a
        // function.
        if (arg.startsWith('-') || optionsWithValue.contains(argv[i - 1]))
            continue;
        namesFunctions = true;
        // Cuts off a data tag, so "loads:empty" is looked up as "loads".
        const QByteArray function = arg.split(':').first();
        for (int m = 0; m < tests.metaObject()->methodCount(); ++m)
            if (tests.metaObject()->method(m).name() == function)
                return true;
    }
    return !namesFunctions;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (const auto &tests : {makePictureTests(), makeLookManagerTests(), makeMainWindowTests()}) {
        if (isAskedFor(*tests, argc, argv))
            failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
