/*
 * Declares a Qt Test class for the about box, run against a fake update server with temporary
 * folders around it. Qt Test finds the private slots by introspection and calls them in
 * declaration order. The members below are the state that the fixture slots and the test functions
 * share.
 */
#pragma once

#include "FakeUpdateServer.h"
#include "ScopedEnvironment.h"
#include "about/AboutSettings.h"
#include "about/gui/ShellOpen.h"

#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    /* Qt Test calls init() before each test function, and again for each data row; cleanup()
       follows every run, even a failed one. */
    void init();
    void cleanup();

    void creationShowsNameVersionAndDate();
    /* A slot ending in _data fills the table for the slot of the same name without the suffix, so
       rename both together. */
    void checksCompareTheOnlineVersion_data();
    void checksCompareTheOnlineVersion();
    void noServerLeavesUpgradeNotAvailable();
    void badIndexAtCreationReachesTheErrorBox_data();
    void badIndexAtCreationReachesTheErrorBox();
    void failedDownloadKeepsThePreviousIndex();
    void silentServerTimesOut();
    void oversizedIndexIsRefused();
    void unansweredQuestionDownloadsNothing_data();
    void unansweredQuestionDownloadsNothing();
    void blankNameDoesNothing_data();
    void blankNameDoesNothing();
    void unsafeNameIsRefused_data();
    void unsafeNameIsRefused();
    void programIsNotFetchedBeforeAnyIndex();
    void signedReleaseIsPlacedAndOpened_data();
    void signedReleaseIsPlacedAndOpened();
    void unverifiedReleaseIsRefused_data();
    void unverifiedReleaseIsRefused();
    void releaseUnderAnotherNameIsRefused();
    void installedProgramDownloadsIntoTheDataFolder();
    void cancelEndsATricklingDownload_data();
    void cancelEndsATricklingDownload();
    void webButtonOpens_data();
    void webButtonOpens();
    void unitValuesOutliveTheBox();
    void aboutActionShowsAFreshModalBox();

private:
    QString folderPath(const QString &fileName) const;
    QStringList folderFiles() const;

    AboutSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeUpdateServer> m_server;
    QList<QUrl> m_opened;
    ShellOpen::Opener m_shellOpen;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    /* Declared after m_dataHome, so it is destroyed before that folder when the test object goes. */
    std::unique_ptr<ScopedEnvironment> m_dataHomeSetting;
};
