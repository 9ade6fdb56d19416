# System DLLs that Windows does not load from its own copy at any cost (not one of its "known
# DLLs") are delay-imported: a program that imported them would have the loader look for them
# in its own folder first, before any of its code runs. A delay import is loaded on first use,
# from the system folder only (services/delay_load_hook.cpp), after the entry has limited the
# search (app/main.cpp).
#
#   tovik_delay_import(name dll)  makes the link target tovik_delayed_<name> out of the
#                                 toolchain's lib<name>.a, to link in place of <name>.
#
# The libraries are made when CMake configures the tree: their inputs are the toolchain's.
find_program(TOVIK_PYTHON NAMES python3 REQUIRED)
set(TOVIK_DELAY_IMPORT_SCRIPT ${CMAKE_SOURCE_DIR}/tools/make_delay_import_lib.py)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${TOVIK_DELAY_IMPORT_SCRIPT})
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TOVIK_POINTER_BITS 64)
else()
  set(TOVIK_POINTER_BITS 32)
endif()

function(tovik_delay_import name dll)
  find_library(TOVIK_IMPORT_LIB_${name} NAMES lib${name}.a REQUIRED)
  set(output ${CMAKE_BINARY_DIR}/delay-imports/lib${name}_delayed.a)
  execute_process(
    COMMAND ${TOVIK_PYTHON} ${TOVIK_DELAY_IMPORT_SCRIPT} ${CMAKE_NM} ${CMAKE_DLLTOOL}
            ${TOVIK_POINTER_BITS} ${TOVIK_IMPORT_LIB_${name}} ${dll} ${output}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "no delay-import library for ${dll}")
  endif()
  # The import library comes after it for what it holds besides imports (GDI+'s GUIDs): every
  # function is taken from the delay-import library first.
  add_library(tovik_delayed_${name} INTERFACE)
  target_link_libraries(tovik_delayed_${name} INTERFACE ${output} ${name})
endfunction()

# Loaded by the program's own code (the UI's drawing, the update's HTTP and folders). The rest
# it uses are known DLLs, or loaded by name through SystemLibrary.
tovik_delay_import(gdiplus gdiplus.dll)
tovik_delay_import(msimg32 msimg32.dll)
tovik_delay_import(winhttp winhttp.dll)
tovik_delay_import(wininet wininet.dll)
tovik_delay_import(dbghelp dbghelp.dll)
