#pragma once

#include <QObject>
#include <memory>

// The test classes of this program, one per source file.
std::unique_ptr<QObject> makePictureTests();
std::unique_ptr<QObject> makeLookManagerTests();
std::unique_ptr<QObject> makeMainWindowTests();
