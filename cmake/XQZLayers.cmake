# xqz_layer(NAME SEES folder... SOURCES file... LIBS target...)
#
# One layer of the component set: an object library over the listed sources.
# Its include root (build/layers/NAME) holds links to just the folders it
# SEES, so that "#include "controls/..."" from the engine finds nothing.
# Layers that depend on each other list the lower one in LIBS; the objects end
# up in the shared libraries assembled from the layers.
function(xqz_layer name)
  cmake_parse_arguments(L "" "" "SEES;SOURCES;LIBS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS L_SEES)
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  list(TRANSFORM L_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_library(${name} OBJECT ${L_SOURCES})
  # Hidden visibility: only what is marked XQZ_EXPORT leaves the libraries.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # PRIVATE: a layer's include root is its own, never handed to the layers
  # above; users of the assembled libraries get the source root from them.
  target_include_directories(${name} PRIVATE ${root})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()
