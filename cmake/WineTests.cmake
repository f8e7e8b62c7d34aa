# Tests of the Windows tree run under Wine. They share one Wine prefix, made
# fresh at the start of every ctest run by the `wine_prefix` fixture and shut
# down by `wine_prefix_stop` when the last test that needs it is done.
#
#   zorv_wine_test(<test name>)   marks an added test as a Wine test: it runs
#                                 after the prefix exists, in that prefix.
# Tests that drive the X display (pointer, keyboard, focus) also take the
# RESOURCE_LOCK "display" so that they never run side by side.

set(ZORV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(ZORV_WINE_ENV
    "WINEPREFIX=${ZORV_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEARCH=win32"
    "WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine_prefix
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/new-wine-prefix.sh ${ZORV_WINEPREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)

add_test(NAME wine_prefix_stop
         COMMAND ${CMAKE_COMMAND} -E env ${ZORV_WINE_ENV} sh -c "wineserver -k || true")
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine)

function(zorv_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${ZORV_WINE_ENV}")
endfunction()
