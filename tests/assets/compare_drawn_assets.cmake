# Runs zorv-draw-assets into OUT_DIR and fails unless both files it draws are
# byte for byte the ones committed in ASSETS_DIR.
#   cmake -DTOOL=... -DOUT_DIR=... -DASSETS_DIR=... -P compare_drawn_assets.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${TOOL} --splash ${OUT_DIR}/splash.bmp --icon ${OUT_DIR}/cd.ico
                RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zorv-draw-assets failed: ${result}")
endif()
foreach(name splash.bmp cd.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${name} ${ASSETS_DIR}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "assets/${name} is not what zorv-draw-assets draws; "
                        "redraw it with: zorv-draw-assets --splash assets/splash.bmp --icon assets/cd.ico")
  endif()
  message(STATUS "assets/${name} matches")
endforeach()
