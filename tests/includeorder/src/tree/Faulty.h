#include "document/Higher.h"
#include "tree/gui/View.h"
#include "../tree/gui/View.h"
#include <QWidget>
#include <QtGui/QColor>
#include <qpainter.h>
