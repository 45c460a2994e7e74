// Attributes set aside before the DOM reads item XML: only those the DOM
// would take become spaces, and nothing outside start tags changes.
#include "items/XmlAttributes.h"

#include <QtTest>

namespace {

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

class TestXmlAttributes : public QObject
{
    Q_OBJECT
private slots:
    void blanked_data();
    void blanked();
};

void TestXmlAttributes::blanked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "<a><b>x=1</b></a>" << "<a><b>x=1</b></a>";
    QTest::newRow("both quotes, line breaks kept")
        << "<a x=\"1\"\r\n y='>/' z=\"&lt;&#65;&#x1F600;\"/>" << "<a" + spaces(6) + "\r\n" + spaces(30) + "/>";
    QTest::newRow("comment, CDATA and instruction untouched")
        << "<a><!-- x=\"1\" --><![CDATA[<b y=\"2\">]]><?pi z=\"3\"?><c w=\"4\"/></a>"
        << "<a><!-- x=\"1\" --><![CDATA[<b y=\"2\">]]><?pi z=\"3\"?><c" + spaces(6) + "/></a>";
    QTest::newRow("declaration untouched") << "<?xml version=\"1.0\"?><a x=\"1\"/>"
                                           << "<?xml version=\"1.0\"?><a" + spaces(6) + "/>";
    QTest::newRow("both of a name given twice stay") << "<a x=\"1\" y=\"2\" x=\"3\"/>"
                                                     << "<a x=\"1\"" + spaces(6) + " x=\"3\"/>";
    QTest::newRow("names the DOM may refuse stay") << "<a p:x=\"1\" 1y=\"2\" xmlns=\"u\"/>"
                                                   << "<a p:x=\"1\" 1y=\"2\" xmlns=\"u\"/>";
    QTest::newRow("references the DOM may refuse stay") << "<a x=\"&e;\" y=\"&#0;\" z=\"&amp\"/>"
                                                        << "<a x=\"&e;\" y=\"&#0;\" z=\"&amp\"/>";
    QTest::newRow("after markup the DOM refuses") << "<a x=\"1\"><b y=\"<\" z=\"2\"/><c w=\"3\"/></a>"
                                                  << "<a" + spaces(6) + "><b y=\"<\" z=\"2\"/><c w=\"3\"/></a>";
    QTest::newRow("after a document type") << "<!DOCTYPE a [<!ATTLIST a x CDATA \"d\">]><a x=\"1\"/>"
                                           << "<!DOCTYPE a [<!ATTLIST a x CDATA \"d\">]><a x=\"1\"/>";
}

void TestXmlAttributes::blanked()
{
    QFETCH(QString, text);
    QTEST(XmlAttributes::blanked(text), "expected");
}

QTEST_MAIN(TestXmlAttributes)
#include "tst_xmlattributes.moc"
