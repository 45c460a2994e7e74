#include "TestRunner.h"

#include <QApplication>
#include <QMetaMethod>
#include <QtTest>
#include <vector>

namespace {

struct TestClass
{
    const QMetaObject &metaObject;
    TestRunner::Factory factory;
};

std::vector<TestClass> &testClasses()
{
    static std::vector<TestClass> all;
    return all;
}

// The QtTest options that take the next argument as their value.
bool takesValue(const QString &option)
{
    static const QStringList options = {"-o",           "-eventdelay",  "-keydelay",   "-mousedelay",
                                        "-maxwarnings", "-perfcounter", "-iterations", "-median",
                                        "-minimumvalue", "-minimumtotal"};
    return options.contains(option);
}

// The arguments after the program's name: options for QtTest (with their
// values) and the names of classes and functions to run.
struct CommandLine
{
    QStringList options;
    QStringList names;

    explicit CommandLine(const QStringList &arguments)
    {
        for (int i = 1; i < arguments.size(); ++i) {
            if (arguments[i].startsWith('-') || takesValue(arguments[i - 1]))
                options << arguments[i];
            else
                names << arguments[i];
        }
    }
};

bool isClass(const QMetaObject &testClass, const QString &name)
{
    return name == QLatin1String(testClass.className());
}

// A private slot of the class itself, as QtTest runs them; "name:tag" names one data row.
bool isTestFunction(const QMetaObject &testClass, const QString &name)
{
    const QByteArray function = name.section(':', 0, 0).toLatin1();
    for (int i = testClass.methodOffset(); i < testClass.methodCount(); ++i) {
        const QMetaMethod method = testClass.method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private
            && method.name() == function)
            return true;
    }
    return false;
}

bool isKnown(const QString &name)
{
    for (const TestClass &testClass : testClasses()) {
        if (isClass(testClass.metaObject, name) || isTestFunction(testClass.metaObject, name))
            return true;
    }
    return false;
}

} // namespace

TestRunner::Registration::Registration(const QMetaObject &testClass, Factory factory)
{
    testClasses().push_back({testClass, std::move(factory)});
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    const QStringList arguments = QApplication::arguments();
    const CommandLine commandLine(arguments);
    for (const QString &name : commandLine.names) {
        if (!isKnown(name)) {
            qCritical("Unknown test class or function: %s", qPrintable(name));
            return 1;
        }
    }

    int failed = 0;
    for (const TestClass &testClass : testClasses()) {
        bool wholeClass = commandLine.names.isEmpty();
        QStringList functions;
        for (const QString &name : commandLine.names) {
            if (isClass(testClass.metaObject, name))
                wholeClass = true;
            else if (isTestFunction(testClass.metaObject, name))
                functions << name;
        }
        if (!wholeClass && functions.isEmpty())
            continue;
        const std::unique_ptr<QObject> test = testClass.factory();
        failed += QTest::qExec(test.get(), QStringList{arguments.first()} + commandLine.options + functions);
    }
    // The exit status holds the failure count; past 127 it could read as a signal or as success.
    return qMin(failed, 127);
}
