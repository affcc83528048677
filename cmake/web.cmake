# The web build (emscripten, scripts/web.sh): the libraries the desktop finds on the system are
# the ones scripts/web.sh built from Debian's sources into YF_WEB_PREFIX, given here under the
# desktop's target names so src/CMakeLists.txt stays the same for both.
set(YF_WEB_PREFIX "" CACHE PATH "where scripts/web.sh installed the libraries built for the web")
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "YF_WEB needs emscripten's toolchain: run scripts/web.sh")
endif()
set(p ${YF_WEB_PREFIX})

function(yf_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
                                             INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

yf_web_library(SDL2::SDL2 INCLUDE ${p}/include/SDL2 LIBS ${p}/lib/libSDL2.a)
# Not a system folder: emscripten puts its own SDL 1 headers there, which must not win.
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_NO_SYSTEM ON)
yf_web_library(OpenGL::GL)  # WebGL comes with emscripten's runtime
yf_web_library(nlohmann_json::nlohmann_json INCLUDE ${p}/include)
yf_web_library(glm::glm INCLUDE ${p}/include)
yf_web_library(PkgConfig::BULLET INCLUDE ${p}/include/bullet
  LIBS ${p}/lib/libBulletDynamics.a ${p}/lib/libBulletCollision.a ${p}/lib/libLinearMath.a)
yf_web_library(PkgConfig::IMGUI INCLUDE ${p}/include/imgui LIBS ${p}/lib/libimgui.a SDL2::SDL2)
set(RECAST_LIB ${p}/lib/libRecast.a)
set(DETOUR_LIB ${p}/lib/libDetour.a)
set(DETOUR_CROWD_LIB ${p}/lib/libDetourCrowd.a)
set(RECAST_INCLUDE_DIR ${p}/include/recastnavigation)
set(STB_INCLUDE_DIR ${p}/include/stb)
add_library(yf_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_image_write.c)
target_include_directories(yf_web_stb SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(yf_web_stb PRIVATE -w)
set(STB_LIB yf_web_stb)

# The game reads its scenes with exceptions caught (a broken file is reported, not fatal).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# yf_web_page(TARGET): the game as a page in build-web/web/: index.html (src/app/web/), yulefire.js,
# yulefire.wasm and yulefire.data, the packed data (the assets at /assets, beside the executable's folder "/", as
# app/assets_location.cpp looks for them, and the font the GUI painter reads).
function(yf_web_page target)
  set(out ${CMAKE_BINARY_DIR}/web)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(web_dir ${PROJECT_SOURCE_DIR}/src/app/web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME yulefire SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXPORTED_FUNCTIONS=_main,_yf_web_state,_yf_web_event
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    # SDL's Web Audio and joystick code call runtime helpers from its inline JavaScript.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/sdl_runtime_helpers.json
    -lidbfs.js
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/engine/storage/web_data_directory.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}")
  configure_file(${web_dir}/index.html ${out}/index.html COPYONLY)  # again whenever it changes
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web_dir}/index.html ${PROJECT_SOURCE_DIR}/src/engine/storage/web_data_directory.js ${assets})
endfunction()
