/*
 * Runs five test classes in turn under one QApplication and returns the sum of their failures, so
 * zero means that all passed.
 */
#include "tst_aboutbox.h"
#include "tst_abouttexts.h"
#include "tst_minisign.h"
#include "tst_updateindex.h"
#include "tst_versionstamp.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set before the tests, as QStandardPaths builds the application's data folder from this name.
    QApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    int failed = 0;
    const auto run = [&](QObject &&test) { failed += QTest::qExec(&test, argc, argv); };
    run(TestVersionStamp());
    run(TestAboutTexts());
    run(TestUpdateIndex());
    run(TestMinisign());
    run(TestAboutBox());
    return failed;
}
