# Header check: every header must compile on its own, so none leans on what
# its includer happened to include first.
#
# lm_header_check(<target> <folder> <library> [ALL_IN_ONE] HEADERS <h>...)
# makes the object library <target> with one generated source per header
# (the header included twice, which also catches a missing include guard),
# compiled with the include folders and definitions of <library>. With
# ALL_IN_ONE one more source includes every header at once, so two headers
# that declare the same name differently fail the build as well. The sources
# are rewritten only when their text changes, so an unchanged header costs
# nothing on the next build (and little on a fresh one with ccache).
function(lm_header_check target folder library)
  cmake_parse_arguments(PARSE_ARGV 3 arg "ALL_IN_ONE" "" "HEADERS")
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  set(all_text "")
  foreach(header IN LISTS arg_HEADERS)
    file(RELATIVE_PATH rel ${folder} ${header})
    set(source ${out_dir}/${rel}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
    string(APPEND all_text "#include \"${header}\"\n")
  endforeach()
  if(arg_ALL_IN_ONE)
    set(source ${out_dir}/all_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "${all_text}" @ONLY)
    list(APPEND sources ${source})
  endif()
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE ${library})
endfunction()
