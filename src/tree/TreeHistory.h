#pragma once

#include "tree/TreeNode.h"

#include <QList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class ScriptTree;

// Undo and redo of the script tree. Every change of a command goes into one
// step, which keeps only what changed: a removed subtree itself, the place a
// node came from, the old face of a changed node. A node added by the step
// needs no more than its place, since it goes out whole and comes back as it
// left. Every entry swaps the tree's state with the state it holds, so the
// same entries undo (backwards) and redo (forwards).
//
// Changes that show rather than change the script (expansion, pictures) join
// the last step instead of standing alone, so they neither wipe the redo
// steps nor need an undo of their own.
//
// Every change comes inside a Command, with two exceptions stated where
// they are made: the views' own expansions (recordViewChange), and trees
// built where nothing is undone (Unrecorded). Anything else is a fault,
// which debug builds assert; release builds let it join the last step.

class TreeHistory
{
public:
    // Steps kept; older ones are forgotten.
    static constexpr int StepLimit = 1000;
    // The memory the steps to undo may hold, as estimated, before the oldest
    // are forgotten too: a quarter of the machine's memory, at most 1 GiB.
    static qint64 defaultMemoryLimit();

    // What a recorded change alters.
    enum class Change { Content, View };

    // Gathers everything done while it lives, and in nested commands, into one step.
    class Command
    {
    public:
        explicit Command(TreeHistory &history);
        ~Command();
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;

    private:
        TreeHistory &m_history;
    };

    // Changes made while it lives need no command: a tree built where no
    // step is ever undone, as a conversion from the command line.
    class Unrecorded
    {
    public:
        explicit Unrecorded(TreeHistory &history);
        ~Unrecorded();
        Unrecorded(const Unrecorded &) = delete;
        Unrecorded &operator=(const Unrecorded &) = delete;

    private:
        TreeHistory &m_history;
    };

    // A point in the open command to go back to; see below.
    class Savepoint;

    // Told whether undo and redo are possible, each time either changes.
    using AvailabilityListener = std::function<void(bool canUndo, bool canRedo)>;

    explicit TreeHistory(ScriptTree &tree);
    ~TreeHistory();
    TreeHistory(const TreeHistory &) = delete;
    TreeHistory &operator=(const TreeHistory &) = delete;

    int undoCount() const { return int(m_undo.size()); }
    // Instead of defaultMemoryLimit(); the oldest steps go at once if they hold more.
    void setMemoryLimit(qint64 bytes);
    // While a step is undone or redone; what the views then report of it is no news.
    bool isReplaying() const { return m_replaying; }
    int redoCount() const { return int(m_redo.size()); }
    void setAvailabilityListener(AvailabilityListener listener);
    // Ends the open step, then takes back the last step and restores the
    // selection it started with. The rest of the command then changes only
    // the view. False when there was nothing to undo.
    bool undo();
    // The same for the step undone last, restoring the selection it ended with.
    bool redo();

    // Called by the tree around its changes.
    void added(TreeNode *node);
    void removed(std::unique_ptr<TreeNode> subtree, TreeNode *owner, int row);
    void moved(TreeNode *node, TreeNode *fromOwner, int fromRow);
    void willChange(TreeNode *node, Change change);
    // The views opened or closed a group on their own, in a command or not.
    void recordViewChange(TreeNode *node);

private:
    // The fields of a node apart from its place.
    struct Face
    {
        QString caption;
        int imageIndex = 0;
        int selectedImageIndex = 0;
        bool expanded = false;
        XML_0 payload;
        TreeNode::KnownPicture knownPicture;
    };
    // A node in the tree at owner/row, or held out of it.
    struct Presence
    {
        TreeNode *node;
        TreeNode *owner;
        int row;
        std::unique_ptr<TreeNode> held;
    };
    // A node and the other place it has stood in.
    struct Place
    {
        TreeNode *node;
        TreeNode *owner;
        int row;
    };
    // Apart, so that the far more common entries of places stay small.
    struct Look
    {
        TreeNode *node;
        std::unique_ptr<Face> face;
    };
    using Entry = std::variant<Presence, Place, Look>;
    struct Selection
    {
        TreeNode *selected = nullptr;
        TreeNode *anchor = nullptr;
        QList<TreeNode *> list;
    };
    struct Step
    {
        std::uint64_t serial = 0;
        bool changesContent = false;
        std::vector<Entry> entries;
        // Before the step while it can be undone, after it while it can be redone.
        Selection selection;
        // The memory the step holds, counted while it can be undone.
        qint64 bytes = 0;
    };

    void begin();
    void end();
    void assertExpected(const char *where) const;
    void keepFace(TreeNode *node, Change change);
    void tellAvailability();
    // The step a change goes into, or none while nothing is recorded.
    Step *target();
    void record(Entry entry, Change change);
    void closeOpenStep();
    // Counts the memory of the step just put last to undo.
    void admitLast();
    // Adds entries to the last step to undo, and counts them.
    void joinLast(std::vector<Entry> &&entries);
    // Forgets the oldest steps while there are too many, or they hold too much.
    void keepWithinLimits();
    // Takes the last step of one list, replays it, and puts it last in the other.
    bool replayLast(std::deque<Step> &from, std::deque<Step> &to, bool backwards);
    void replay(Step &step, bool backwards);
    // Replays the entries of [first, last), from the last when backwards.
    void replayEntries(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last, bool backwards);
    void apply(Entry &entry);
    Selection currentSelection() const;
    void swapSelection(Selection &selection);
    static void swapFace(TreeNode &node, Face &face);
    // Estimates of the memory held: a text the step shares with the tree
    // counts as its own, as it becomes once the tree's copy changes.
    static qint64 bytesOf(const std::vector<Entry> &entries);
    static qint64 bytesOf(const Entry &entry);
    static qint64 bytesOf(TreeNode *subtree);
    static qint64 bytesOf(const QString &caption, const XML_0 &payload, const TreeNode::KnownPicture &known);

    ScriptTree &m_tree;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    qint64 m_undoBytes = 0;
    qint64 m_memoryLimit = defaultMemoryLimit();
    std::unique_ptr<Step> m_open; // while a command runs, until an undo or redo in it
    int m_depth = 0;
    int m_unrecordedDepth = 0;
    bool m_replaying = false;
    AvailabilityListener m_listener;
    std::pair<bool, bool> m_told{false, false};
    std::uint64_t m_serial = 0;
    // Steps opened so far: while a step is open, the count names it.
    std::uint64_t m_opened = 0;
};

// A point in the open command to go back to: rollBack() takes back
// everything the command recorded since, selection included, as if it had
// never been done. The steps to undo and redo stay as they were. A savepoint
// belongs to the step open as it is made, and goes back in that step alone.
class TreeHistory::Savepoint
{
public:
    explicit Savepoint(TreeHistory &history);
    // False, changing nothing, once an undo or redo has closed the command's
    // step: what came before it is then no longer the command's to take back.
    // Rolling back a savepoint made with no step open, or in a step that has
    // since closed while another is open, is a fault: debug builds assert,
    // release builds change nothing and return false.
    bool rollBack();

private:
    TreeHistory &m_history;
    std::uint64_t m_step; // 0: no step was open
    size_t m_entries;
    bool m_changesContent;
    Selection m_selection;
};
