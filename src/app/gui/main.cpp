#include "about/gui/About.h"
#include "app/CommandLine.h"
#include "app/gui/Unit_velbrook.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = CommandLine::run(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook Generator"));
    const AboutSettings settings = AboutSettings::fromBuild();
    TForm_Velbrook window(settings);
    window.startJournal();
    // Never shown: creating it checks the update index once, before the
    // main window appears. The About command makes boxes of its own.
    TAboutBox startupAboutBox(settings);
    window.show();
    return app.exec();
}
