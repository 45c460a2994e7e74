/*
 * Declares Qt Test slots in which each _data slot supplies the rows for the test named like it.
 */
#pragma once

#include <QObject>

class TestMinisign : public QObject
{
    Q_OBJECT
private slots:
    void publicKeyForms_data();
    void publicKeyForms();
    void signaturesOfTheFixture_data();
    void signaturesOfTheFixture();
    void releaseComments_data();
    void releaseComments();
    void malformedSignatures_data();
    void malformedSignatures();
};
