/*
 * Declares the Qt Test class for the about box's text and address helpers, where each slot ending
 * in _data supplies the rows for its partner.
 */
#pragma once

#include <QObject>

class TestAboutTexts : public QObject
{
    Q_OBJECT
private slots:
    void baseNameDropsTheExtension_data();
    void baseNameDropsTheExtension();
    void versionLineUsesTheDateSeparator_data();
    void versionLineUsesTheDateSeparator();
    void dateSeparatorOfLocales_data();
    void dateSeparatorOfLocales();
    void downloadCaptionComparesVersionsAsText_data();
    void downloadCaptionComparesVersionsAsText();
    void blankNames_data();
    void blankNames();
    void bareFileNames_data();
    void bareFileNames();
    void releaseFileNames_data();
    void releaseFileNames();
    /* Has no _data partner, so it runs once with fixed values. */
    void fileNameIsTakenLiterallyInTheAddress();
    void downloadProgress_data();
    void downloadProgress();
    void webPageToOpen_data();
    void webPageToOpen();
};
