/*
 * Declares Qt Test slots for version stamps; _data slots feed the tests they are named after.
 */
#pragma once

#include <QObject>

class TestVersionStamp : public QObject
{
    Q_OBJECT
private slots:
    void programsBuiltWithARecord_data();
    void programsBuiltWithARecord();
    void runningTestCarriesProjectVersion();
    void fileShapes_data();
    void fileShapes();
    void truncatedProgramHasNoStamp();
};
