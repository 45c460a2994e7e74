# Configures the consumer project afresh into BINARY_DIR with GENERATOR and
# CXX_COMPILER, builds its program alone, and checks that the program carries
# the version stamp VERSION. Run as cmake -P, with VELBROOK_SOURCE_DIR too.
file(REMOVE_RECURSE "${BINARY_DIR}")

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The consumer's ${step} failed: ${result}")
  endif()
endfunction()

run(configure "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/project" -B "${BINARY_DIR}" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DVELBROOK_SOURCE_DIR=${VELBROOK_SOURCE_DIR}")
run(build "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target consumer -j2)

execute_process(COMMAND "${BINARY_DIR}/consumer" RESULT_VARIABLE result
  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT stamp STREQUAL VERSION)
  message(FATAL_ERROR "The consumer's program ended with ${result} and read the stamp \"${stamp}\", not ${VERSION}")
endif()
