/*
 * Builds a strip with a message and two buttons that stays hidden until offer() fills in the item
 * count and shows it. The buttons are connected to nothing here; they are public so that the owner
 * can do it.
 */
#include "app/gui/RecoverBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RecoverBar::RecoverBar(QWidget *parent)
    : QWidget(parent), Label_recover(new QLabel(this)),
      Button_recover_restore(new QPushButton(QStringLiteral("Restore"), this)),
      Button_recover_discard(new QPushButton(QStringLiteral("Discard"), this))
{
    setObjectName(QStringLiteral("Widget_recover"));
    Label_recover->setObjectName(QStringLiteral("Label_recover"));
    Label_recover->setWordWrap(true);
    Button_recover_restore->setObjectName(QStringLiteral("Button_recover_restore"));
    Button_recover_discard->setObjectName(QStringLiteral("Button_recover_discard"));
    // A plain child widget does not paint its own background; without this the Window colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(255, 243, 205));
    setPalette(look);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Label_recover, 1);
    layout->addWidget(Button_recover_restore);
    layout->addWidget(Button_recover_discard);
    // Hidden explicitly, since a child would otherwise appear together with its parent.
    hide();
}

void RecoverBar::offer(qsizetype items)
{
    Label_recover->setText(QStringLiteral("The last window ended without closing; it held %1 items.").arg(items));
    show();
}
