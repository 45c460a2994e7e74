#include "tree/Same.h"
#include "base/gui/LowerWidget.h"
#include <QWidget>
#include "app/gui/Higher.h"
