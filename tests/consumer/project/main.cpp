// Prints the version stamp that linking the core library put into this
// program.
#include "about/VersionStamp.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::puts(qPrintable(ReadVersionStamp(QCoreApplication::applicationFilePath())));
    return 0;
}
