# Runs the include check on a small source tree and compares the faults it
# names with the ones the fixture holds: every fault found, nothing else.
# Run as: cmake -DCHECK=<IncludeOrder.cmake> "-DWIDGET_HEADER_DIRS=<dir;...>" -P CheckFixture.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/src
  "-DWIDGET_HEADER_DIRS=${WIDGET_HEADER_DIRS}" -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE report)
string(REGEX MATCHALL "[A-Za-z/]+\\.h: #include [^\n]*[^ \n]" found "${report}")
list(SORT found)
set(expected
  "tree/Faulty.h: #include \"document/Higher.h\""
  "tree/Faulty.h: #include \"tree/gui/View.h\""
  "tree/Faulty.h: #include \"../tree/gui/View.h\""
  "tree/Faulty.h: #include <QWidget>"
  "tree/Faulty.h: #include <QtGui/QColor>"
  "tree/Faulty.h: #include <qpainter.h>"
  "tree/gui/View.h: #include \"app/gui/Higher.h\""
)
list(SORT expected)
if(result EQUAL 0 OR NOT found STREQUAL expected)
  message(FATAL_ERROR "Expected a failure naming\n  ${expected}\nbut got (exit ${result}):\n${report}")
endif()
