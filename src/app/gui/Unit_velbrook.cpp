#include "app/gui/Unit_velbrook.h"

#include "about/VersionStamp.h"
#include "app/SampleInfText.h"
#include "app/gui/ActionTable.h"
#include "app/gui/CheckPanel.h"
#include "app/gui/FindBar.h"
#include "app/gui/GridCellDelegate.h"
#include "app/gui/GridColumnResizer.h"
#include "app/gui/RecoverBar.h"
#include "base/gui/ErrorBox.h"
#include "document/TreeJournal.h"
#include "base/gui/ImageList.h"
#include "base/gui/MessageBoxes.h"
#include "items/gui/StringGridModel.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

QSplitter *splitter(Qt::Orientation orientation, QWidget *parent)
{
    auto *s = new QSplitter(orientation, parent);
    s->setChildrenCollapsible(false);
    return s;
}

// Names the handle in front of the splitter's widget at index.
void nameHandle(QSplitter *s, int index, const char *name, int width)
{
    s->setHandleWidth(width);
    s->handle(index)->setObjectName(QLatin1String(name));
}

bool isCopyOrPaste(const QKeyEvent *key)
{
    const QKeyCombination combo = key->keyCombination();
    return combo == QKeyCombination(Qt::ControlModifier, Qt::Key_C)
        || combo == QKeyCombination(Qt::ControlModifier, Qt::Key_V);
}

} // namespace

TForm_Velbrook::TForm_Velbrook(AboutSettings aboutSettings, QWidget *parent)
    : QMainWindow(parent), m_aboutSettings(std::move(aboutSettings)), m_boxes(this, [this] { TreeView1->setFocus(); })
{
    setObjectName(QStringLiteral("Form_Velbrook"));
    setWindowIcon(ImageList::programIcon());
    QFont font(QStringLiteral("Consolas"), 8);
    font.setStyleHint(QFont::Monospace);
    setFont(font);

    buildControls();
    buildActions();
    buildToolBar();
    buildMenus();
    connectHistoryKeys();
    connectFind();
    connectCheck();
    resize(933, 741);

    // Ctrl+C and Ctrl+V belong to the window, whatever control has the focus,
    // and so do files dropped anywhere on it.
    qApp->installEventFilter(this);

    runHandler([this] { FormCreate(); });
}

TForm_Velbrook::~TForm_Velbrook()
{
    // The application-wide filter calls into this window: it goes before the
    // base classes tear the controls down and send events about it.
    qApp->removeEventFilter(this);
    // It reads the tree, which goes before the window's children.
    delete m_journal;
    // The views and models refer to the grid and the tree, which would
    // otherwise go before them. An open cell editor still commits into the
    // grid as it goes, with no handler left to run.
    m_gridModel->disconnect(this);
    // A caption editor still open closes as the tree goes, with no window left to show it.
    TreeView1->itemDelegate()->disconnect(this);
    delete centralWidget();
    delete m_gridModel;
    delete m_treeModel;
}

void TForm_Velbrook::buildControls()
{
    auto *outer = splitter(Qt::Vertical, this);
    setCentralWidget(outer);

    Panel1 = splitter(Qt::Horizontal, outer);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    // The tree's pane holds the find bar under the tree, hidden until asked for.
    auto *treePane = new QWidget(Panel1);
    treePane->setObjectName(QStringLiteral("Panel_tree"));
    auto *treePaneLayout = new QVBoxLayout(treePane);
    treePaneLayout->setContentsMargins(0, 0, 0, 0);
    treePaneLayout->setSpacing(0);
    TreeView1 = new ScriptTreeView(treePane);
    m_treeModel = new ScriptTreeModel(m_document.tree(), this);
    TreeView1->setModel(m_treeModel);
    Panel_find = new FindBar(treePane);
    Panel_check = new CheckPanel(treePane);
    buildJournalControls(treePane);
    treePaneLayout->addWidget(Widget_recover);
    treePaneLayout->addWidget(TreeView1, 1);
    treePaneLayout->addWidget(Panel_find);
    treePaneLayout->addWidget(Panel_check);
    connectTree();
    connectTreeDrops();

    m_gridModel = new StringGridModel(m_document.grid(), this);
    StringGrid1 = new QTableView(Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(m_gridModel);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setColumnWidth(0, 90);
    StringGrid1->setColumnWidth(1, 120);
    StringGrid1->setColumnWidth(2, 130);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    StringGrid1->setItemDelegate(m_gridCells = new GridCellDelegate(StringGrid1));
    new GridColumnResizer(StringGrid1);
    // Not a command: the views need no refresh, and the open editor stays.
    connect(m_gridModel, &StringGridModel::cellEdited, this,
            [this](int column, int row) { runGuarded(this, [=] { StringGrid1SetEditText(column, row); }); });
    connect(m_gridCells, &GridCellDelegate::fillRequested, this,
            [this](const QModelIndex &cell) {
                const int column = cell.column();
                const int row = cell.row();
                runHandler([=] { fillCellIntoSelection(column, row); });
            });

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);
    auto *memos = splitter(Qt::Vertical, Panel2);
    Memo1 = new QPlainTextEdit(memos);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(sampleInfText());
    Memo_temp_area = new QPlainTextEdit(memos);
    Memo_temp_area->setObjectName(QStringLiteral("Memo_temp_area"));
    Memo_temp_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_temp_area->setStyleSheet(QStringLiteral("QPlainTextEdit { background: aqua; color: black; }"));
    nameHandle(memos, 1, "Splitter4", 8);
    memos->setSizes({445, 165});
    Button1 = new QPushButton(Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedHeight(25);
    Button2 = new QPushButton(Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedHeight(25);
    panel2Layout->addWidget(memos, 1);
    panel2Layout->addWidget(Button1);
    panel2Layout->addWidget(Button2);

    nameHandle(Panel1, 1, "Splitter2", 7);
    nameHandle(Panel1, 2, "Splitter1", 7);
    Panel1->setSizes({253, 429, 237});
    Panel1->setStretchFactor(1, 1);

    // The developers' strip: its buttons are never shown.
    auto *strip = new QWidget(outer);
    for (const char *name : {"Button6", "Button7", "Button5", "btnReadXmlFile", "Button_Test_Scrip_xml_extaractor"}) {
        auto *button = new QPushButton(strip);
        button->setObjectName(QLatin1String(name));
        button->hide();
    }
    strip->findChild<QPushButton *>(QStringLiteral("Button_Test_Scrip_xml_extaractor"))
        ->setText(QStringLiteral("Load VOXA XML Test Scrip File"));
    nameHandle(outer, 1, "Splitter3", 8);
    outer->setSizes({610, 66});
    outer->setStretchFactor(0, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(19);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QWidget(status);
        panel->setFixedWidth(100);
        status->addWidget(panel);
    }
    setStatusBar(status);
}

void TForm_Velbrook::buildActions()
{
    for (const ActionEntry &entry : actionTable()) {
        auto *a = new QAction(QString::fromLatin1(entry.caption), this);
        a->setObjectName(QLatin1String(entry.name));
        a->setIcon(ImageList::icon(entry.picture));
        a->setToolTip(QString::fromLatin1(entry.hint));
        a->setStatusTip(QString::fromLatin1(entry.hint));
        a->setIconVisibleInMenu(true);
        if (!entry.shortcut.isEmpty()) {
            a->setShortcut(entry.shortcut);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler = entry.handler] { runHandler([=] { (this->*handler)(); }); });
    }

    // The buttons show the linked action's caption and picture.
    for (auto [button, name] : {std::pair{Button1, "Action_process_inf"}, {Button2, "Action_process_write_inf"}}) {
        QAction *a = action(QLatin1String(name));
        button->setText(a->text());
        button->setIcon(a->icon());
        button->setToolTip(a->statusTip()); // the hint: toolTip() falls back to the caption
        connect(button, &QPushButton::clicked, a, &QAction::trigger);
    }
    for (auto [name, actionName] : {std::pair{"Button6", "Action_exract_node_xml"},
                                    {"Button7", "Action_build_inf_node_tmp"},
                                    {"Button5", "Action_create_node_from_table_to_xml"}}) {
        auto *button = findChild<QPushButton *>(QLatin1String(name));
        button->setText(action(QLatin1String(actionName))->text());
        connect(button, &QPushButton::clicked, action(QLatin1String(actionName)), &QAction::trigger);
    }
}

void TForm_Velbrook::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setFixedHeight(38);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto addButton = [this](const char *name, QToolButton *button) {
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(39, 38);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        ToolBar1->addWidget(button);
        return button;
    };
    auto actionButton = [&](const char *name, const char *actionName) {
        auto *button = new QToolButton(ToolBar1);
        QAction *a = action(QLatin1String(actionName));
        button->setDefaultAction(a);
        // Only actions with a hint show a tooltip; an action's own toolTip()
        // falls back to its caption, so take the hint itself.
        button->setToolTip(a->statusTip());
        addButton(name, button);
    };
    auto idleButton = [&](const char *name, int picture) {
        auto *button = new QToolButton(ToolBar1);
        button->setIcon(ImageList::icon(picture));
        addButton(name, button);
    };

    actionButton("ToolButton1", "Action_Add_Group");
    actionButton("ToolButton2", "Action_Add_Node");
    actionButton("ToolButton3", "Action_delete");
    actionButton("ToolButton11", "Action_multi_delete");
    actionButton("ToolButton4", "Action_Indent");
    actionButton("ToolButton5", "Action_Outdent");
    actionButton("ToolButton6", "Action_copy_node");
    actionButton("ToolButton10", "Action_paste_form_testScrip");
    idleButton("ToolButton7", 13);
    idleButton("ToolButton9", 15);
    actionButton("ToolButton12", "Action_process_inf");
    actionButton("ToolButton13", "Action_load_inf_from_file");
    CheckBox_pell = new QCheckBox(QStringLiteral("Pell KRX mode"), ToolBar1);
    CheckBox_pell->setObjectName(QStringLiteral("CheckBox_pell"));
    // Never narrower than its caption, whatever the font falls back to.
    CheckBox_pell->setMinimumSize(97, 38);
    CheckBox_pell->setFixedHeight(38);
    ToolBar1->addWidget(CheckBox_pell);
    actionButton("ToolButton8", "Action_about");
}

void TForm_Velbrook::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *name : {"Action_Add_Group", "Action_Add_Node", "Action_change_to_group", "Action_change_to_Node",
                             "Action_delete", "Action_Indent", "Action_Outdent", "Action_Add_child_Group",
                             "Action_Add_child_Node", "Action_Group_Node_auto", "Action_TreeView_Clear",
                             "Action_exract_node_xml", "Action_copy_node", "Action_update_node_icon",
                             "Action_show_treenode_xml_str"})
        PopupMenu1->addAction(action(QLatin1String(name)));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    StyleMenu = PopupMenu2->addMenu(QStringLiteral("Style"));
    StyleMenu->setObjectName(QStringLiteral("StyleMenu"));

    setContextMenuPolicy(Qt::CustomContextMenu);
    auto popupAt = [](QMenu *menu, QWidget *widget) {
        return [menu, widget](const QPoint &pos) { menu->popup(widget->mapToGlobal(pos)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
    connect(TreeView1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, TreeView1->viewport()));
    connect(ToolBar1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu2, ToolBar1));
}

QAction *TForm_Velbrook::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TForm_Velbrook::runHandler(const std::function<void()> &handler)
{
    if (m_handlerDepth == 0)
        m_gridCells->dropEditor();
    ++m_handlerDepth;
    // Whatever the handler changes in the tree is one step to undo, and one
    // change for the views to show; both end before an error box opens, so
    // the tree behind the box shows what the handler did, or, after an
    // unforeseen error, that it did nothing.
    runGuarded(this, [&] {
        // The progress dialog, if any, goes before an error box would open.
        const auto progressEnds = qScopeGuard([this] {
            if (m_handlerDepth == 1)
                m_boxes.progress().finish();
        });
        ScriptTree::BulkChange bulk(m_document.tree());
        m_document.runCommand(handler);
    });
    if (--m_handlerDepth == 0) {
        syncViews();
        if (!m_reportAfterCommand.isEmpty())
            MessageBoxes::showMessage(this, std::exchange(m_reportAfterCommand, {}));
    }
}

void TForm_Velbrook::syncViews()
{
    m_gridModel->refresh();
    // Rows the filter hides first: the view then lays its rows out once, as
    // it scrolls to the selected node.
    showFindState();
    TreeView1->showSelection(m_document.tree().selected(), m_document.tree().selectionList());
}

void TForm_Velbrook::FormCreate()
{
    fillStyleMenu();
    setWindowTitle(QStringLiteral("Velbrook Generator  Rev:")
                   + ReadVersionStamp(QCoreApplication::applicationFilePath()));
    // Files dropped anywhere on the window, even over a control that takes
    // drops of its own, go to MainWindowProc through the window's event filter.
    setAcceptDrops(true);
    // The paste depth flag starts here too.
    m_document.setPasteDepth(0);
    Action_Build_basic_nodeExecute();
}

bool TForm_Velbrook::event(QEvent *event)
{
    // The status bar's panels stay empty: no hint of an action under the pointer.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool TForm_Velbrook::eventFilter(QObject *watched, QEvent *event)
{
    if (MainWindowProc(watched, event))
        return true;
    if (event->type() == QEvent::ShortcutOverride && isCopyOrPaste(static_cast<QKeyEvent *>(event))) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Leaving the override unaccepted lets the window's shortcut fire
        // instead of the focused control's own copy or paste. The find box
        // keeps its own: text is copied and pasted there to be found.
        if (widget && widget->window() == this && !Panel_find->isAncestorOf(widget))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
