#pragma once

#include "about/AboutSettings.h"

#include <QDialog>

class QAction;
class QLabel;
class QToolButton;

// The About box: the program's name, icon, version stamp and file date, and
// the check for a newer release on the update server. What the checks find
// lives in the unit values (AboutUnitValues), shared by every box.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    // Runs FormCreate; an error in it goes to the default error box and the
    // box is still created.
    explicit TAboutBox(AboutSettings settings, QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    bool get_onlin_info();
    bool get_onlin_info2();
    void Action_check_for_updateExecute();
    void SpeedButton_webClick();

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *UpdateDate = nullptr;
    QToolButton *SpeedButton_web = nullptr;
    QToolButton *SpeedButton_download = nullptr;
    QLabel *Copyright = nullptr;
    QAction *Action_check_for_update = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    void buildControls();
    void showUpgradeNotAvailable();

    const AboutSettings m_settings;
    bool m_checking = false;
};

// Shows a new About box modally and destroys it once it is closed.
void ShowAboutBox(const AboutSettings &settings);
