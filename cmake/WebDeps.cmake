# Header-only libraries for the browser build. The host's /usr/include must never be on the compiler's path
# (its C library headers would win over emscripten's), so the few headers the game uses are copied into a
# folder of the build and added as system headers.
set(CADENCE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
foreach(dir glm nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup.sh installs it")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${CADENCE_WEB_INCLUDE})
endforeach()
file(COPY /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h /usr/include/stb/stb_image_write.h
     DESTINATION ${CADENCE_WEB_INCLUDE}/stb)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${CADENCE_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CADENCE_WEB_INCLUDE})
# Stands in for pkg-config's stb target.
add_library(cadence_web_stb INTERFACE)
target_include_directories(cadence_web_stb SYSTEM INTERFACE ${CADENCE_WEB_INCLUDE}/stb)

# A throw must reach its catch (a bad scene or a store fault is reported, not a dead page).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What emscripten 3.1.6's C++ library lacks of C++20 (cmake/web-compat says what and why).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
