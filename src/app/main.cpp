/*
 * Starts the program; QApplication comes first, since no widget can exist without it.
 */
#include "app/Unit_velbrook.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    TForm_Velbrook window;
    window.show();
    return app.exec();
}
