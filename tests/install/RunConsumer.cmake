# Installs the build into a fresh prefix, then builds the consumer program
# against it twice, once through find_package(XQZSpell) and once through
# pkg-config, and runs both; then runs a QML program (a host that links only
# Qt) whose QML imports the installed module XQZSpell.
# Arguments: BUILD_DIR, SOURCE_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(package ${prefix}/share/xqzspell/dictionaries/en_US.oxt)

# find_package
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/consumer ${package})
message(STATUS "find_package consumer:\n${LAST_OUTPUT}")

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(pkg-config --cflags --libs xqzspell)
string(STRIP "${LAST_OUTPUT}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 -fPIC ${SOURCE_DIR}/consumer/main.cpp -o ${WORK_DIR}/pkg-consumer ${flags})
run(${WORK_DIR}/pkg-consumer ${package})
message(STATUS "pkg-config consumer:\n${LAST_OUTPUT}")

# A QML program outside the project: its host links only Qt, its QML imports
# the installed module XQZSpell from lib/qml.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/qml-consumer -B ${WORK_DIR}/qml-build -G Ninja -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/qml-build)
set(ENV{QML_IMPORT_PATH} ${prefix}/lib/qml)
run(${WORK_DIR}/qml-build/qml-consumer ${SOURCE_DIR}/qml-consumer/main.qml ${package})
message(STATUS "QML consumer:\n${LAST_OUTPUT}")
