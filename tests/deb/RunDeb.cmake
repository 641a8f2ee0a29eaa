# Builds the four Debian packages from the build tree, checks what each holds
# and depends on, unpacks them into WORK_DIR/root and builds the consumer
# programs against that root with CMake and with pkg-config. Arguments:
# BUILD_DIR, SOURCE_DIR (tests/install), WORK_DIR, LIBDIR, VERSION.
file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(root ${WORK_DIR}/root)
set(usr ${root}/usr)

include(${SOURCE_DIR}/RunStep.cmake)

run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)
file(MAKE_DIRECTORY ${root})

# Package name, a file it must hold, and what its Depends must name.
set(packages
    "libxqzspell1|/usr/${LIBDIR}/libxqzspellcore.so.1|libqt6widgets6"
    "libxqzspell-dev|/usr/${LIBDIR}/qt6/plugins/designer/libxqzspelldesigner.so|libxqzspell1 (= ${VERSION})"
    "xqzspell|/usr/bin/xqzspell|libxqzspell1 (= ${VERSION})"
    "xqzspell-demo|/usr/share/xqzspell/dictionaries/en_US.oxt|libxqzspell1 (= ${VERSION})")
foreach(entry IN LISTS packages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 file)
  list(GET entry 2 needs)
  file(GLOB deb ${WORK_DIR}/packages/${name}_${VERSION}_*.deb)
  if(NOT deb)
    message(FATAL_ERROR "no package ${name}")
  endif()
  run(dpkg-deb -f ${deb} Depends)
  string(STRIP "${LAST_OUTPUT}" depends)
  message(STATUS "${name}: Depends: ${depends}")
  string(FIND "${depends}" "${needs}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} does not depend on ${needs}: ${depends}")
  endif()
  run(dpkg-deb -c ${deb})
  if(NOT LAST_OUTPUT MATCHES "\\.${file}( -> [^\n]*)?\n")
    message(FATAL_ERROR "${name} lacks ${file}:\n${LAST_OUTPUT}")
  endif()
  run(dpkg-deb -x ${deb} ${root})
  set(deb_${name} ${deb})
endforeach()
# The runtime package carries the versioned libraries only; the link names
# are the development package's.
run(dpkg-deb -c ${deb_libxqzspell1})
if(LAST_OUTPUT MATCHES "libxqzspellset\\.so( ->|\n)")
  message(FATAL_ERROR "libxqzspell1 holds the link name libxqzspellset.so")
endif()

set(package ${usr}/share/xqzspell/dictionaries/en_US.oxt)
run(${usr}/bin/xqzspell --oxt ${package} suggest recieve)
message(STATUS "xqzspell from the package: ${LAST_OUTPUT}")

# CMake
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${usr} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/consumer ${package})
message(STATUS "CMake consumer:\n${LAST_OUTPUT}")
run(${WORK_DIR}/cmake-build/form)
message(STATUS "Designer form:\n${LAST_OUTPUT}")

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${usr}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs xqzspell)
string(STRIP "${LAST_OUTPUT}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 -fPIC ${SOURCE_DIR}/consumer/main.cpp -o ${WORK_DIR}/pkg-consumer ${flags})
run(${WORK_DIR}/pkg-consumer ${package})
message(STATUS "pkg-config consumer:\n${LAST_OUTPUT}")
