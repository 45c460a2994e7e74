#include "tree/ScriptEditor.h"

#include "base/AppError.h"
#include "base/InParallel.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"
#include "tree/NodeIcon.h"
#include "tree/ScriptTree.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace {

// The local time of day. QTime::currentTime asks the system for its time
// zone at every call, a file lookup each time; stamps are taken for every
// node a conversion or a paste adds.
QTime localTimeNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return QTime(local.tm_hour, local.tm_min, local.tm_sec, int(sinceEpoch.count() % 1000));
}

} // namespace

ScriptEditor::ScriptEditor(ScriptTree &tree, PropertyGrid &grid)
    : m_tree(tree), m_grid(grid), m_clock(localTimeNow), m_parallelRun(inParallel)
{
}

ScriptEditor::~ScriptEditor() = default;

QString ScriptEditor::stamp(const char *prefix) const
{
    // Digit by digit: the time format goes through the locale's machinery,
    // and every node a conversion or a paste adds takes two stamps.
    QString text = QLatin1String(prefix);
    const QTime time = m_clock();
    if (!time.isValid())
        return text;
    const auto appendDigit = [&text](int digit) { text += QLatin1Char(char('0' + digit)); };
    for (const int part : {time.hour(), time.minute(), time.second()}) {
        appendDigit(part / 10);
        appendDigit(part % 10);
    }
    text += QLatin1Char('.');
    appendDigit(time.msec() / 100);
    appendDigit(time.msec() / 10 % 10);
    appendDigit(time.msec() % 10);
    return text;
}

void ScriptEditor::writeGridToNode()
{
    writeGridInto(m_tree.selected(), m_grid);
}

void ScriptEditor::writeGridInto(TreeNode *node, PropertyGrid &grid)
{
    if (!node) {
        GridCodec::write(grid);
        return;
    }
    store(node, written(grid, m_tree.textPool()));
}

NodeWrite ScriptEditor::written(PropertyGrid &grid, const StoredItemPool &pool)
{
    NodeWrite item;
    GridCodec::write(grid, [&](QStringView xml, std::optional<QString> caption, std::optional<ItemKind> kind) {
        item.xml = pool.encode(xml, kind);
        item.layout = kind;
        item.caption = std::move(caption);
        // The written texts of ItemType and Skip are what a parse would read back.
        item.picture = nodePicture(grid.field(FieldRow::ItemType), grid.field(FieldRow::Skip));
    });
    return item;
}

void ScriptEditor::store(TreeNode *node, NodeWrite item)
{
    StoredItem xml = m_tree.textPool().keep(std::move(item.xml), item.layout);
    // Writing the same item again is no change to undo.
    if ((!item.caption || *item.caption == node->caption) && xml == node->payload.XML_insdie)
        return;
    m_tree.willChange(node, TreeHistory::Change::Content);
    if (item.caption)
        node->caption = std::move(*item.caption);
    node->payload.XML_insdie = std::move(xml);
    node->knownPicture = {node->payload.XML_insdie, item.picture};
    m_tree.changed(node);
}

std::shared_ptr<const ItemReader> ScriptEditor::parsedItem(const StoredItem &xml)
{
    if (!m_parsedItem || xml != m_parsedXml) {
        m_parsedItem.reset();
        m_parsedItem = std::make_shared<const ItemReader>(ItemReader::parse(xml.toString()));
        m_parsedXml = xml;
    }
    return m_parsedItem;
}

void ScriptEditor::load(const LoadOptions &options)
{
    TreeNode *node = m_tree.selected();
    std::optional<int> picture;
    try {
        loadItem(options, &picture);
    } catch (...) {
        // The picture read before the load failed shows, as a refresh of the icon would show it.
        if (node)
            showPicture(node, picture);
        throw;
    }
    if (node)
        showPicture(node, picture);
}

void ScriptEditor::reload()
{
    TreeNode *node = m_tree.selected();
    if (node && node->payload.XML_insdie.isEmpty()) {
        GridLayouts::clearValueCells(m_grid);
        m_grid.clearDirty();
        return;
    }
    loadItem({}, nullptr);
}

void ScriptEditor::loadItem(const LoadOptions &options, std::optional<int> *picture)
{
    TreeNode *node = m_tree.selected();
    if (!node)
        return;
    const StoredItem xml = node->payload.XML_insdie;
    std::shared_ptr<const ItemReader> parsed;
    ItemReader::Node root = options.parsed;
    if (root.isNull()) {
        if (xml.isEmpty())
            return;
        parsed = parsedItem(xml);
        root = parsed->root();
    }
    std::optional<TreeNode::KnownPicture> known;
    GridCodec::load(m_grid, root, [&](ItemKind kind, const GridCodec::ItemCodes &codes) {
        if (codes.skip && options.stored)
            known = TreeNode::KnownPicture{xml, nodePicture(codes.itemType, *codes.skip)};
        // The grid's own type changes, in their order: the type cell, the
        // picture (whose errors come before the layout), the layout.
        m_grid.setField(FieldRow::ItemType, itemTypeCode(kind));
        if (picture)
            *picture = pictureOf(root, codes);
        GridLayouts::applyKindLayout(m_grid, kind);
    });
    // Only an item that loads whole is known: lookOf relies on it.
    if (known)
        node->knownPicture = std::move(*known);
}

std::optional<ScriptEditor::LoadLook> ScriptEditor::lookOf(const TreeNode &node, const ItemReader::Node &root)
{
    // A load of nothing changes nothing, and leaves no layout to follow.
    if (root.firstChild().isNull())
        return std::nullopt;
    try {
        if (!node.payload.XML_insdie.isEmpty() && node.payload.XML_insdie == node.knownPicture.itemXml) {
            const std::optional<ItemKind> kind = GridCodec::layoutKindOf(root.find(u"ItemType").text());
            return kind ? std::optional<LoadLook>({*kind, node.knownPicture.picture}) : std::nullopt;
        }
        PropertyGrid grid;
        return loadLaidOut(grid, root);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

std::optional<ScriptEditor::LoadLook> ScriptEditor::loadLaidOut(PropertyGrid &grid, const ItemReader::Node &root)
{
    std::optional<LoadLook> look;
    GridCodec::load(grid, root, [&](ItemKind kind, const GridCodec::ItemCodes &codes) {
        look = LoadLook{kind, pictureOf(root, codes)};
        GridLayouts::applyKindLayout(grid, kind);
    });
    return look;
}

std::optional<int> ScriptEditor::pictureOf(const ItemReader::Node &root, const GridCodec::ItemCodes &codes)
{
    // Without a readable Skip the item is read again, and reports it, as for any other item.
    return codes.skip ? nodePicture(codes.itemType, *codes.skip) : nodePictureForItem(root);
}

TreeNode *ScriptEditor::siblingParent() const
{
    return m_tree.selected() ? m_tree.selected()->parent() : nullptr;
}

void ScriptEditor::addGroup()
{
    // The name is read before anything else changes the grid.
    const QString cellName = m_grid.field(FieldRow::Text);
    const QString name = cellName.isEmpty() ? stamp("G_") : cellName;
    addNodeAt(siblingParent(), ItemKind::Group, name, name, name);
}

void ScriptEditor::addChildGroup()
{
    const QString description = stamp("G_");
    addNodeAt(m_tree.selected(), ItemKind::Group, stamp("G_"), QString(), description);
}

void ScriptEditor::addNode()
{
    const QString description = stamp("Node_");
    addNodeAt(siblingParent(), ItemKind::Step, stamp("Node_"), QString(), description);
}

void ScriptEditor::addChildNode()
{
    const QString description = stamp("Node_");
    addNodeAt(m_tree.selected(), ItemKind::Step, stamp("Node_"), QString(), description);
}

void ScriptEditor::addNodeAt(TreeNode *parent, ItemKind kind, const QString &caption, const QString &text,
                             const QString &description)
{
    TreeNode *node = m_tree.append(parent, caption);
    m_tree.reveal(node);
    if (kind == ItemKind::Group)
        SelectAsGroup(node);
    else
        SelectAsStep(node);
    // The new node's cells only now, so a commit of the node left carries only its own cells.
    m_grid.setField(FieldRow::ItemType, itemTypeCode(kind));
    m_grid.setField(FieldRow::Text, text);
    m_grid.setField(FieldRow::Description, description);
    selectOnly(node);
}

void ScriptEditor::changeSelection(TreeNode *node, const std::function<void()> &change)
{
    if (node == m_tree.selected()) {
        change();
        return;
    }
    TreeView1Changing();
    change();
    TreeView1Change();
}

void ScriptEditor::select(TreeNode *node)
{
    changeSelection(node, [this, node] { m_tree.select(node); });
}

void ScriptEditor::selectOnly(TreeNode *node)
{
    changeSelection(node, [this, node] { m_tree.selectOnly(node); });
}

void ScriptEditor::clickSelect(TreeNode *node, bool ctrl, bool shift)
{
    changeSelection(node, [this, node, ctrl, shift] { m_tree.clickSelect(node, ctrl, shift); });
}

void ScriptEditor::SelectAsGroup(TreeNode *node)
{
    select(node);
    updateNodeIcon();
    GridLayouts::applyGroupLayout(m_grid);
}

void ScriptEditor::SelectAsStep(TreeNode *node)
{
    select(node);
    updateNodeIcon();
    GridLayouts::applyStepLayout(m_grid);
}

void ScriptEditor::changeToGroup()
{
    if (!m_tree.selected())
        return;
    m_grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Group));
    SelectAsGroup(m_tree.selected());
}

void ScriptEditor::changeToNode()
{
    if (!m_tree.selected())
        return;
    m_grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Step));
    SelectAsStep(m_tree.selected());
}

void ScriptEditor::ChangeToType3()
{
    if (!m_tree.selected())
        return;
    m_grid.setField(FieldRow::ItemType, itemTypeCode(ItemKind::Type3));
    SelectAsGroup(m_tree.selected());
}

void ScriptEditor::updateNodeIcon()
{
    TreeNode *node = m_tree.selected();
    if (!node)
        return;
    const StoredItem &xml = node->payload.XML_insdie;
    const bool known = !xml.isEmpty() && xml == node->knownPicture.itemXml;
    showPicture(node, known ? node->knownPicture.picture : nodePictureForItem(xml.toString()));
}

void ScriptEditor::showPicture(TreeNode *node, std::optional<int> picture)
{
    if (picture && (*picture != node->imageIndex || *picture != node->selectedImageIndex)) {
        m_tree.willChange(node, TreeHistory::Change::View);
        node->imageIndex = *picture;
        node->selectedImageIndex = *picture;
        m_tree.changed(node);
    }
}

void ScriptEditor::groupNodesAuto()
{
    // Walk in top-to-bottom order; the walk changes no shape.
    for (TreeNode *node = m_tree.isEmpty() ? nullptr : m_tree.topLevel(0); node; node = m_tree.next(node)) {
        if (node->hasChildren())
            SelectAsGroup(node);
    }
}

void ScriptEditor::TreeView1Changing()
{
    if (m_grid.isDirty())
        writeGridToNode();
}

void ScriptEditor::TreeView1Change()
{
    load();
}
