/*
 * Declares Qt Test slots for the update index and for text decoding; a _data slot feeds the test
 * sharing its name.
 */
#pragma once

#include <QObject>

class TestUpdateIndex : public QObject
{
    Q_OBJECT
private slots:
    void readsTheThreeMembers_data();
    void readsTheThreeMembers();
    void badIndexes_data();
    void badIndexes();
    void membersBeforeAMissingOneKeepTheirValues();
    void byteOrderMarkChoosesTheEncoding_data();
    void byteOrderMarkChoosesTheEncoding();
    void unreadableFileIsAnError();
};
