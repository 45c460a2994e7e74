#pragma once

#include "about/AboutSettings.h"
#include "app/gui/DocumentMessageBoxes.h"
#include "app/gui/LookManager.h"
#include "document/RecoveryFolder.h"
#include "document/ScriptDocument.h"
#include "document/TreeCheck.h"
#include "tree/TreeSearch.h"

#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class CheckPanel;
class QAction;
class QCheckBox;
class QCloseEvent;
class QDropEvent;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class FindBar;
class GridCellDelegate;
class ScriptTreeModel;
class ScriptTreeView;
class RecoverBar;
class TreeJournal;
class StringGridModel;

// The main window: panes, action list, tool bar, menus and every handler.
// Handlers of one subject live in Unit_velbrook_<subject>.cpp.
class TForm_Velbrook : public QMainWindow
{
    Q_OBJECT
public:
    // The About command shows boxes with these settings.
    explicit TForm_Velbrook(AboutSettings aboutSettings = AboutSettings::fromBuild(), QWidget *parent = nullptr);
    ~TForm_Velbrook() override;

    QAction *action(const QString &name) const;
    ScriptDocument &document() { return m_document; }
    PropertyGrid &grid() { return m_document.grid(); }
    ScriptTree &tree() { return m_document.tree(); }
    ScriptEditor &editor() { return m_document.editor(); }
    ScriptTreeModel *treeModel() const { return m_treeModel; }
    CommandProgress &commandProgress() { return m_boxes.progress(); }

    // Runs a handler under the default error box, then lets the views show
    // what it changed.
    void runHandler(const std::function<void()> &handler);

    // --- start-up and looks
    void FormCreate();
    void StyleMenuClick(QAction *entry);

    // --- property grid layouts and marker
    void Action_Build_basic_nodeExecute();
    void Action_Build_Group_nodeExecute();
    void Action_build_inf_node_tmpExecute();
    void StringGrid1SetEditText(int column, int row);

    // --- item codec
    void Action_create_node_from_table_to_xmlExecute();
    void Action_exract_node_xmlExecute();

    // --- tree nodes
    void Action_Add_GroupExecute();
    void Action_Add_NodeExecute();
    void Action_Add_child_GroupExecute();
    void Action_Add_child_NodeExecute();
    void Action_change_to_groupExecute();
    void Action_change_to_NodeExecute();
    void Action_update_node_iconExecute();
    void Action_Group_Node_autoExecute();
    void Action_show_treenode_xml_strExecute();

    // --- structure edits
    void Action_deleteExecute();
    void Action_multi_deleteExecute();
    void Action_IndentExecute();
    void Action_OutdentExecute();
    void Action_TreeView_ClearExecute();
    // Every drag of a node over the tree is accepted.
    bool TreeView1DragOver(const QPoint &point);
    // Moves the selected node to where it was dropped (a point of the tree's viewport).
    void TreeView1DragDrop(const QPoint &point);

    // --- clipboard exchange
    void Action_copy_nodeExecute();
    void Action_paste_form_testScripExecute();

    // --- INF conversion
    void Action_process_infExecute();
    void Action_process_write_infExecute();
    void ScanInfSelection(ScriptDocument::StepBuilder builder);

    // --- INF text intake
    void Action_load_inf_from_fileExecute();
    // Sees every event of the application; takes the window's file drops.
    bool MainWindowProc(QObject *watched, QEvent *event);
    void HandleDroppedFiles(const QDropEvent &drop);

    // --- about
    void Action_aboutExecute();

    // --- Ctrl+Enter in a grid cell: the value into every listed node
    void fillCellIntoSelection(int column, int row);

    // --- find in the tree (Ctrl+F)
    void Edit_findChange();
    void findNext();
    void findPrevious();
    void CheckBox_find_filterClick();
    void closeFind();

    // --- check against the INF text (F7), its update and F8 through its problems
    void Action_check_infExecute();
    void Action_update_from_infExecute();
    void closeCheck();

    // --- undo, redo and keyboard moves and deletes of the tree
    void undoStep();
    void redoStep();
    void moveNodeUp();
    void moveNodeDown();
    void deleteByKey();

    // --- the journal of the tree, and what it brings back
    // Keeps a journal in the folder, unless turned off, and offers the tree
    // of a window that died there. The window does without until asked.
    void startJournal(const RecoveryFolder &folder = RecoveryFolder());
    TreeJournal *journal() const { return m_journal; }
    void Button_recover_restoreClick();
    void Button_recover_discardClick();
    void Action_restore_lastExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildActions();
    void buildToolBar();
    void buildMenus();
    void fillStyleMenu();
    void syncViews();
    void connectTree();
    void connectTreeDrops();
    void connectHistoryKeys();
    void connectFind();
    void connectCheck();
    // The step of a row of the check, while it is still in the tree.
    TreeNode *checkedNodeInTree(int row);
    // Selects the next or previous step with a problem after the selected node, wrapping.
    void goToProblem(bool forward);
    // Selects the match as a click would, its parents opened.
    void goToMatch(TreeNode *node);
    // The count, the marks and the filter, as the tree now stands.
    void showFindState();
    bool isFiltering() const;
    // Drops the rows the filter hides from the selection list.
    void keepSelectionToFilter();
    void buildJournalControls(QWidget *treePane);
    // Its items after the tree's last top-level node, its panes' texts where
    // a pane holds what it held at start; then the journal goes. A restore
    // taken back (cancelled, out of memory) keeps the journal and gives false.
    bool restoreLeft(const RecoveryFolder::Left &left);

    const AboutSettings m_aboutSettings;
    LookManager m_looks;
    DocumentMessageBoxes m_boxes;
    ScriptDocument m_document{m_boxes};
    TreeSearch m_search{m_document.tree()};
    StringGridModel *m_gridModel = nullptr;
    GridCellDelegate *m_gridCells = nullptr;
    ScriptTreeModel *m_treeModel = nullptr;
    // The last check, until its panel closes, and the marks of its rows.
    std::optional<TreeCheck> m_check;
    struct CheckMark
    {
        CheckSeverity severity;
        std::uint64_t revision;
    };
    QHash<const TreeNode *, CheckMark> m_checkMarks;
    int m_handlerDepth = 0;
    // A message of the running command, shown once it has ended and the views show its result.
    QString m_reportAfterCommand;
    RecoveryFolder m_recovery;
    TreeJournal *m_journal = nullptr;
    std::optional<RecoveryFolder::Left> m_offered;
    std::array<QString, JournalText::PaneCount> m_startPanes;

public:
    // Controls, named as the designer named them.
    QToolBar *ToolBar1 = nullptr;
    QSplitter *Panel1 = nullptr;
    ScriptTreeView *TreeView1 = nullptr;
    FindBar *Panel_find = nullptr;
    CheckPanel *Panel_check = nullptr;
    RecoverBar *Widget_recover = nullptr;
    QAction *Action_restore_last = nullptr;
    QTableView *StringGrid1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo_temp_area = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QCheckBox *CheckBox_pell = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenu *StyleMenu = nullptr;
};
