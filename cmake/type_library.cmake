find_program(WIDL ${MINGW_PREFIX}-widl REQUIRED)
find_path(SYSTEM_IDL_FOLDER oaidl.idl PATHS /usr/include/wine/wine/windows
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB wine_library_folders /usr/lib/*/wine/*-windows)
find_path(SYSTEM_TLB_FOLDER stdole2.tlb PATHS ${wine_library_folders}
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# compile_idl(<path>) makes, from <path>.idl, the type library <path>.tlb, the header <path>.h and
# the identifiers <path>_ids.cpp, at the same place in the build tree.
function(compile_idl path)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${path}.idl)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${path})
  math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(widl ${WIDL} --win${bits} -I ${SYSTEM_IDL_FOLDER} -L ${SYSTEM_TLB_FOLDER})
  add_custom_command(OUTPUT ${output}.tlb ${output}.h ${output}_ids.cpp
    COMMAND ${widl} -t -o ${output}.tlb ${source}
    COMMAND ${widl} -h -o ${output}.h ${source}
    COMMAND ${widl} -u -o ${output}_ids.cpp ${source}
    DEPENDS ${source})
endfunction()
