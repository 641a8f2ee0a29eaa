# Installs the build into a fresh prefix, then builds the consumer programs
# against it twice, once through find_package(XQZSpell 1.0) and once through
# pkg-config, and runs them: the checker example, a Designer form (uic) whose
# controls must report typed text through their signals, and a load of the
# installed Designer plugin; then runs a QML program (a host that links only
# Qt) whose QML imports the installed module XQZSpell.
# Arguments: BUILD_DIR, SOURCE_DIR, WORK_DIR, LIBDIR.
file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/RunStep.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(package ${prefix}/share/xqzspell/dictionaries/en_US.oxt)
foreach(lib libxqzspellcore.so.1 libxqzspellset.so.1)
  if(NOT EXISTS ${prefix}/${LIBDIR}/${lib})
    message(FATAL_ERROR "${lib} is not installed in ${prefix}/${LIBDIR}")
  endif()
endforeach()

# find_package
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/consumer ${package})
message(STATUS "find_package consumer:\n${LAST_OUTPUT}")
run(${WORK_DIR}/cmake-build/form)
message(STATUS "Designer form:\n${LAST_OUTPUT}")
run(${WORK_DIR}/cmake-build/plugincheck ${prefix}/${LIBDIR}/qt6/plugins/designer/libxqzspelldesigner.so)
message(STATUS "installed Designer plugin:\n${LAST_OUTPUT}")
if(NOT LAST_OUTPUT MATCHES "Spelling\tTXQZEdit\t" OR NOT LAST_OUTPUT MATCHES "Spelling\tTXQZMemo\t")
  message(FATAL_ERROR "the Designer plugin lacks the edit or the memo")
endif()

# A later major release is not this one.
file(WRITE ${WORK_DIR}/v2/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(v2 LANGUAGES CXX)\nfind_package(XQZSpell 2.0 REQUIRED)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/v2 -B ${WORK_DIR}/v2/build -DCMAKE_PREFIX_PATH=${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "version: 1\\.0\\.0")
  message(FATAL_ERROR "find_package(XQZSpell 2.0) accepted the installed 1.0:\n${err}")
endif()

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --modversion xqzspell)
string(STRIP "${LAST_OUTPUT}" version)
run(pkg-config --cflags --libs xqzspell)
string(STRIP "${LAST_OUTPUT}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 -fPIC ${SOURCE_DIR}/consumer/main.cpp -o ${WORK_DIR}/pkg-consumer ${flags})
run(${WORK_DIR}/pkg-consumer ${package})
message(STATUS "pkg-config consumer (xqzspell ${version}):\n${LAST_OUTPUT}")

# A QML program outside the project: its host links only Qt, its QML imports
# the installed module XQZSpell from <libdir>/qt6/qml.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/qml-consumer -B ${WORK_DIR}/qml-build -G Ninja -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/qml-build)
set(ENV{QML_IMPORT_PATH} ${prefix}/${LIBDIR}/qt6/qml)
run(${WORK_DIR}/qml-build/qml-consumer ${SOURCE_DIR}/qml-consumer/main.qml ${package})
message(STATUS "QML consumer:\n${LAST_OUTPUT}")
