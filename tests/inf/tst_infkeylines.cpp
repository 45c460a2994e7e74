// The key lines of a text as a conversion of it reads them, with the line
// each stands on.
#include "inf/InfKeyLines.h"

#include <QtTest>

class tst_InfKeyLines : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one line without break") << "a=1" << QStringList{"1 [] a=1"};
        // Keys before the first header belong to it, as in a conversion;
        // blanks stay in the key, the value is trimmed.
        QTest::newRow("sections, comments, blank lines")
            << "x =1\r\n[s 1]\r\n; note\r\n\r\n  k = v w \r\n[t]\r\nj=\r\nlast=9"
            << QStringList{"1 [s 1] x =1", "5 [s 1] k =v w", "7 [t] j=", "8 [t] last=9"};
        // A header holding "=" is a key of the section before it; a lone LF
        // does not end a line.
        QTest::newRow("header with equals, lone LF")
            << "[a]\r\n[b=c]\r\nk=1\nz=2\r\n" << QStringList{"2 [a] [b=c]", "3 [b=c] k=1\nz=2"};
    }

    void keys()
    {
        QFETCH(QString, text);
        QStringList shown;
        for (const InfKey &key : ReadInfKeys(text))
            shown << QStringLiteral("%1 [%2] %3=%4").arg(key.lineNumber).arg(key.section, key.line.key, key.line.value);
        QTEST(shown, "keys");
    }
};

QTEST_GUILESS_MAIN(tst_InfKeyLines)
#include "tst_infkeylines.moc"
