#pragma once

#include <QIcon>

// ImageList1: the program's 21 pictures, looked up by index.
namespace ImageList {

constexpr int Count = 21;

// The picture at an index, or a null icon for -1 and indexes out of range.
QIcon icon(int index);

// The program's own icon.
QIcon programIcon();

} // namespace ImageList
