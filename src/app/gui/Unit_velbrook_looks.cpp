// The look menu.
#include "app/gui/Unit_velbrook.h"

#include "tree/gui/ScriptTreeView.h"

#include <QMenu>

namespace {

// The tree keeps a look of its own while any built-in look is active; under
// the native look it draws like every other control. Built-in looks all use
// the Fusion style, so the tree's own look is its palette alone.
void applyTreeLook(QTreeView *tree, const LookManager &looks)
{
    tree->setPalette(looks.isNativeActive() ? QPalette() : looks.palette(LookManager::TreeLook));
}

} // namespace

void TForm_Velbrook::fillStyleMenu()
{
    for (const QString &name : m_looks.names()) {
        QAction *entry = StyleMenu->addAction(name);
        entry->setCheckable(true);
        entry->setChecked(name == m_looks.activeName());
        connect(entry, &QAction::triggered, this, [this, entry] {
            // The menu has already toggled the mark; the handler alone sets the marks.
            entry->setChecked(!entry->isChecked());
            runHandler([=] { StyleMenuClick(entry); });
        });
    }
}

void TForm_Velbrook::StyleMenuClick(QAction *entry)
{
    m_looks.setActive(entry->text().remove(QLatin1Char('&')));
    applyTreeLook(TreeView1, m_looks);
    entry->setChecked(true);
    for (QAction *other : StyleMenu->actions()) {
        if (other != entry)
            other->setChecked(false);
    }
}
