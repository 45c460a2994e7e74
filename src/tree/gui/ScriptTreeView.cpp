#include "tree/gui/ScriptTreeView.h"

#include "tree/ScriptTree.h"
#include "tree/gui/ScriptTreeDelegate.h"
#include "tree/gui/ScriptTreeModel.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {
const QString NodeMimeType = QStringLiteral("application/x-velbrook-tree-node");
}

ScriptTreeView::ScriptTreeView(QWidget *parent)
    : QTreeView(parent), m_delegate(new ScriptTreeDelegate(this))
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setIndentation(35);
    // Every row is as tall as the first, as in a desktop tree control: the view
    // need not measure each of tens of thousands of rows after a command.
    setUniformRowHeights(true);
    setIconSize(QSize(32, 32));
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(m_delegate);
    setAcceptDrops(true);
    // The view's own indicator knows nothing of where our drops land.
    setDropIndicatorShown(false);
}

ScriptTreeModel *ScriptTreeView::treeModel() const
{
    return qobject_cast<ScriptTreeModel *>(model());
}

void ScriptTreeView::showSelection(const TreeNode *current, const QList<TreeNode *> &selected)
{
    // Siblings in consecutive rows make one range: the selection model and
    // the view do work for every range at each change, so a run of thousands
    // of rows must not be thousands of ranges.
    // Sorted by keys read once: comparing through the nodes would reach
    // into scattered memory at every step of the sort.
    struct Place
    {
        const TreeNode *parent;
        int row;
        const TreeNode *node;
        bool operator<(const Place &other) const { return std::pair(parent, row) < std::pair(other.parent, other.row); }
    };
    std::vector<Place> places;
    places.reserve(size_t(selected.size()));
    for (const TreeNode *node : selected)
        places.push_back({node->parent(), node->row(), node});
    std::sort(places.begin(), places.end());
    QItemSelection selection;
    for (size_t first = 0; first < places.size();) {
        size_t last = first;
        while (last + 1 < places.size() && places[last + 1].parent == places[first].parent
               && places[last + 1].row <= places[last].row + 1)
            ++last;
        selection.select(treeModel()->indexOf(places[first].node), treeModel()->indexOf(places[last].node));
        first = last + 1;
    }
    const QModelIndex currentIndex = treeModel()->indexOf(current);
    selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentIndex.isValid())
        scrollTo(currentIndex);
}

void ScriptTreeView::showMarks(ScriptTreeDelegate::Marks marks)
{
    m_delegate->setMarks(std::move(marks));
    viewport()->update();
}

void ScriptTreeView::showFind(ScriptTreeDelegate::FindLook look, const std::vector<int> &filteredOut)
{
    m_delegate->setFindLook(std::move(look));
    const ScriptTree &tree = treeModel()->tree();
    const auto show = [this](const FilteredRow &row) {
        if (row.index.isValid())
            setRowHidden(row.index.row(), row.index.parent(), false);
    };
    // Absolute indexes hold only while the tree stays as it was.
    if (m_filteredAt != tree.revision()) {
        std::for_each(m_filteredOut.begin(), m_filteredOut.end(), show);
        m_filteredOut.clear();
    }
    // Both lists run top to bottom: a row hidden already, as most are from
    // one letter typed to the next, is left as it is.
    std::vector<FilteredRow> hidden;
    hidden.reserve(filteredOut.size());
    auto before = m_filteredOut.begin();
    for (const int at : filteredOut) {
        for (; before != m_filteredOut.end() && before->at < at; ++before)
            show(*before);
        if (before != m_filteredOut.end() && before->at == at) {
            hidden.push_back(std::move(*before++));
            continue;
        }
        const QModelIndex index = treeModel()->indexOf(tree.nodeAt(at));
        setRowHidden(index.row(), index.parent(), true);
        hidden.push_back({at, index});
    }
    std::for_each(before, m_filteredOut.end(), show);
    m_filteredOut = std::move(hidden);
    m_filteredAt = tree.revision();
    viewport()->update();
}

void ScriptTreeView::setModel(QAbstractItemModel *newModel)
{
    if (model())
        disconnect(model(), &QAbstractItemModel::modelAboutToBeReset, this, nullptr);
    m_modelInReset = false;
    QTreeView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_modelInReset = true; });
}

void ScriptTreeView::reset()
{
    // Called as the model's reset ends.
    m_modelInReset = false;
    QTreeView::reset();
    m_filteredOut.clear();
}

QStyleOptionViewItem ScriptTreeView::rowOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
}

QRect ScriptTreeView::expandButtonRect(const QModelIndex &index) const
{
    if (!model()->hasChildren(index) || (!rootIsDecorated() && !index.parent().isValid()))
        return {};
    // The branch cell just left of the row, as the view itself hit-tests it.
    const QRect row = visualRect(index);
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(row.left() - indentation(), row.top(), indentation(), row.height());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this);
}

QModelIndex ScriptTreeView::lastVisibleRow(const QModelIndex &index) const
{
    QModelIndex last = index;
    while (!last.isValid() || isExpanded(last)) {
        // Rows a find's filter hides are not drawn.
        int row = model()->rowCount(last) - 1;
        while (row >= 0 && isRowHidden(row, last))
            --row;
        if (row < 0)
            break;
        last = model()->index(row, 0, last);
    }
    return last;
}

NodeDrop::Hit ScriptTreeView::dropHitAt(const QPoint &point) const
{
    NodeDrop::Hit hit;
    if (!viewport()->rect().contains(point))
        return hit;
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        const QModelIndex last = lastVisibleRow(QModelIndex());
        if (!last.isValid() || point.y() > visualRect(last).bottom())
            hit.zones = NodeDrop::Hit::Nowhere;
        return hit;
    }
    hit.target = ScriptTreeModel::nodeOf(index);
    const QStyleOptionViewItem option = rowOption(index);
    if (point.x() < option.rect.left()) {
        if (!expandButtonRect(index).contains(point))
            hit.zones = NodeDrop::Hit::OnIndent;
    } else if (m_delegate->pictureRect(option, index).contains(point)) {
        hit.zones = NodeDrop::Hit::OnItem | NodeDrop::Hit::OnIcon;
    } else if (m_delegate->captionRect(option, index).contains(point)) {
        hit.zones = NodeDrop::Hit::OnItem;
    }
    return hit;
}

QByteArray ScriptTreeView::dragToken() const
{
    // Names this view in this process, so node drags of another window or
    // program are not taken for ours.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(this));
}

bool ScriptTreeView::isNodeDrag(const QMimeData *data) const
{
    return data && data->data(NodeMimeType) == dragToken();
}

void ScriptTreeView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = QModelIndex();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && pos.x() >= visualRect(index).left()) {
        if (event->button() == Qt::LeftButton) {
            m_pressed = index;
            emit nodeClicked(ScriptTreeModel::nodeOf(index), event->modifiers());
        }
        return;
    }
    // Only the expand button is the base view's; elsewhere a press must not
    // change the view's selection behind the tree's back.
    if (index.isValid() && expandButtonRect(index).contains(pos))
        QTreeView::mousePressEvent(event);
}

void ScriptTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    if (m_pressed.isValid() && event->buttons().testFlag(Qt::LeftButton))
        startNodeDrag();
}

void ScriptTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = QModelIndex();
    QTreeView::mouseReleaseEvent(event);
}

void ScriptTreeView::startNodeDrag()
{
    const QModelIndex pressed = m_pressed;
    m_pressed = QModelIndex();
    auto *data = new QMimeData;
    data->setData(NodeMimeType, dragToken());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QIcon picture = pressed.data(Qt::DecorationRole).value<QIcon>();
    if (!picture.isNull()) {
        drag->setPixmap(picture.pixmap(iconSize()));
        drag->setHotSpot(QPoint(iconSize().width() / 2, iconSize().height() / 2));
    }
    drag->exec(Qt::MoveAction);
}

void ScriptTreeView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    m_keyTarget = QModelIndex();
    QTreeView::keyPressEvent(event);
    // The base view selects the row it moved to through a point of its
    // rectangle; a row cut off at the tree's right edge has none, so the
    // base view clears the selection and the current row with it. The key
    // still reached that row.
    const QModelIndex reached = currentIndex().isValid() ? currentIndex() : QModelIndex(m_keyTarget);
    if (reached != before && reached.isValid())
        emit nodeReachedByKey(ScriptTreeModel::nodeOf(reached));
    // Keys such as Ctrl+A and Ctrl+Space select in the base view alone; the
    // view shows only what the tree holds selected.
    const ScriptTree &tree = treeModel()->tree();
    showSelection(tree.selected(), tree.selectionList());
}

QModelIndex ScriptTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    m_keyTarget = QTreeView::moveCursor(cursorAction, modifiers);
    return m_keyTarget;
}

void ScriptTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    followNodeDrag(event);
}

void ScriptTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    followNodeDrag(event);
}

void ScriptTreeView::followNodeDrag(QDragMoveEvent *event)
{
    // Other drags (files from a file manager, text) are not the tree's.
    if (!isNodeDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The base view scrolls near the edges; it refuses data it does not know,
    // so the answer is given after it.
    QTreeView::dragMoveEvent(event);
    const QPoint point = event->position().toPoint();
    bool accepted = false;
    emit nodeDragOver(point, accepted);
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        m_dragPoint = point;
    } else {
        event->ignore();
        m_dragPoint.reset();
    }
    viewport()->update();
}

void ScriptTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    endNodeDrag();
}

void ScriptTreeView::dropEvent(QDropEvent *event)
{
    if (!isNodeDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    endNodeDrag();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit nodeDropped(event->position().toPoint());
}

void ScriptTreeView::endNodeDrag()
{
    stopAutoScroll();
    m_dragPoint.reset();
    viewport()->update();
}

void ScriptTreeView::doItemsLayout()
{
    if (!m_modelInReset)
        QTreeView::doItemsLayout();
}

QModelIndex ScriptTreeView::indexAt(const QPoint &point) const
{
    return m_modelInReset ? QModelIndex() : QTreeView::indexAt(point);
}

void ScriptTreeView::paintEvent(QPaintEvent *event)
{
    if (m_modelInReset)
        return;
    QTreeView::paintEvent(event);
    // Found again at each paint, so the indicator stays right while the view scrolls.
    if (m_dragPoint) {
        if (const std::optional<NodeDrop::Move> move = NodeDrop::planned(treeModel()->tree(), dropHitAt(*m_dragPoint)))
            paintDropIndicator(*move);
    }
}

void ScriptTreeView::paintDropIndicator(const NodeDrop::Move &move)
{
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const QModelIndex target = treeModel()->indexOf(move.target);
    if (move.placement == ScriptTree::Placement::LastChild) {
        // A frame around the new parent's picture and caption.
        const QStyleOptionViewItem option = rowOption(target);
        const QRect frame = m_delegate->pictureRect(option, target) | m_delegate->captionRect(option, target);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        return;
    }
    // A line where the node will stand, from the left edge of its new level.
    int y = 0;
    int left = 0;
    if (move.placement == ScriptTree::Placement::LastSibling) {
        y = visualRect(lastVisibleRow(QModelIndex())).bottom();
        left = visualRect(model()->index(0, 0)).left();
    } else {
        const bool before = move.placement == ScriptTree::Placement::Before;
        y = before ? visualRect(target).top() : visualRect(lastVisibleRow(target)).bottom();
        left = visualRect(target).left();
    }
    painter.drawLine(left, y, viewport()->width(), y);
}
