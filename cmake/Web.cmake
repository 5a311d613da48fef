# The browser build (Emscripten): the host's header-only packages through a folder of their
# own (so no host system header is ever seen), Bullet built from Debian's source package by
# web/bullet, and no threads, libcurl or window libraries.
#   RAILSHOT_BULLET_ROOT  Bullet's install folder (web/bullet's build/web/.bullet/install)
set(RAILSHOT_BULLET_ROOT "${CMAKE_BINARY_DIR}/../.bullet/install" CACHE PATH
    "Bullet built for the browser (web/bullet)")

set(web_include "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann glm CLI stb)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

# Emscripten 3.1.6's libc++ has coroutines only as std::experimental: the same header, made
# into <coroutine> of namespace std (the compiler looks there first).
set(coro ${EMSCRIPTEN_SYSROOT}/include/c++/v1/experimental/coroutine)
if(NOT EXISTS ${web_include}/coroutine AND EXISTS ${coro})
  file(READ ${coro} text)
  string(REPLACE "_LIBCPP_BEGIN_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_BEGIN_NAMESPACE_STD"
         text "${text}")
  string(REPLACE "_LIBCPP_END_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_END_NAMESPACE_STD"
         text "${text}")
  string(REPLACE "_VSTD_CORO::" "_VSTD::" text "${text}")
  # As C++20 has them: resuming and destroying through a const handle.
  string(REPLACE "void operator()() {" "void operator()() const {" text "${text}")
  string(REPLACE "void resume() {" "void resume() const {" text "${text}")
  string(REPLACE "void destroy() {" "void destroy() const {" text "${text}")
  file(WRITE ${web_include}/coroutine "${text}")
endif()

# Its std::vector cannot be made at compile time yet (constexpr from libc++ 15 on): the bus's
# events are then made when the program starts, before main(), as any other static.
add_compile_definitions(constinit=)

function(railshot_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
railshot_web_headers(nlohmann_json::nlohmann_json ${web_include})
railshot_web_headers(glm::glm ${web_include})
railshot_web_headers(CLI11::CLI11 ${web_include})

if(NOT EXISTS ${RAILSHOT_BULLET_ROOT}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "no Bullet for the browser in ${RAILSHOT_BULLET_ROOT} (run web/bullet)")
endif()
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RAILSHOT_BULLET_ROOT}/include/bullet"
  INTERFACE_LINK_LIBRARIES
    "${RAILSHOT_BULLET_ROOT}/lib/libBulletDynamics.a;${RAILSHOT_BULLET_ROOT}/lib/libBulletCollision.a;${RAILSHOT_BULLET_ROOT}/lib/libLinearMath.a")

# One thread: the engine makes sounds and answers web requests on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_compile_definitions(RAILSHOT_NO_THREADS=1)
# Objects are compiled at -O2 (the web preset), but Emscripten 3.1.6's clang 14 crashes
# splitting some coroutines above -O1 (the engine's delayed calls, several bosses' routines):
# every file that holds a coroutine is made at -O1, found by its co_await, so a new routine
# never breaks the browser build. The link optimises the whole program (wasm-opt) at -O2.
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
foreach(source IN LISTS web_sources)
  file(READ ${source} source_text)
  string(FIND "${source_text}" "co_await" at)
  if(NOT at EQUAL -1)
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endforeach()
add_link_options(-O2)
# Bad content is reported, never fatal: the readers catch the JSON library's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
