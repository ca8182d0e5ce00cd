# The program in a web page, built with Emscripten into one folder of static files: index.html,
# its script and style, the program (vkcappgen.js and vkcappgen.wasm), the speaker's worklet,
# and the news and rules the viewer shows.
set(VKC_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the web page's files go")

# The picture tool runs at build time under node, on the host's own files.
target_link_options(vkc_picture_tool PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)

file(GLOB VKC_WEB_BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/browser/*.cpp)
add_executable(vkcappgen_web ${VKC_WEB_BROWSER_SOURCES})
target_link_libraries(vkcappgen_web PRIVATE vkc vkc_web)
set_target_properties(vkcappgen_web PROPERTIES OUTPUT_NAME vkcappgen SUFFIX .js
                                               RUNTIME_OUTPUT_DIRECTORY ${VKC_WEB_PAGE_DIR})
target_link_options(vkcappgen_web PRIVATE
  # The last optimisation, of the whole program, for size: what a browser fetches. (Compiled
  # with -Os as well, the program was no smaller, its waits putting aside deeper stacks, and
  # five times slower from a key to its picture.)
  -Os
  -sASYNCIFY
  # Functions that never wait, left as they are: their calls through pointers would otherwise
  # count as ways to a wait.
  -sASYNCIFY_REMOVE=@${CMAKE_CURRENT_LIST_DIR}/never_waiting.json
  # Where a wait puts the program's stack aside: Emscripten's 4 KiB held every wait the page's
  # test reaches; four times that leaves room for deeper ones.
  -sASYNCIFY_STACK_SIZE=16384
  -sALLOW_MEMORY_GROWTH=1
  # The smaller allocator: the program allocates little and seldom.
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sTEXTDECODER=2
  # The page hands the program nothing through Module but these.
  -sINCOMING_MODULE_JS_API=[noExitRuntime,onAbort]
  -sEXPORTED_FUNCTIONS=_main,_malloc,_vkc_page_key
  -sEXPORTED_RUNTIME_METHODS=FS,stringToUTF8)

# The page's own files go beside the program; the scripts without their comment lines, which
# only their readers here need, not every browser that fetches them.
set(VKC_WEB_PAGE_FILES index.html page.css page.js touch.js answers.js speaker.js)
foreach(name IN LISTS VKC_WEB_PAGE_FILES)
  set(source ${CMAKE_CURRENT_LIST_DIR}/page/${name})
  if(name MATCHES "\\.js$")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} script)
    string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" script "${script}")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "${script}")
    file(WRITE ${VKC_WEB_PAGE_DIR}/${name} "${script}")
  else()
    configure_file(${source} ${VKC_WEB_PAGE_DIR}/${name} COPYONLY)
  endif()
endforeach()

# The news and rules shipped with the program go beside the page, where the viewer fetches
# them; a site puts its own in their place.
file(GLOB VKC_WEB_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/text/*)
foreach(path IN LISTS VKC_WEB_TEXT_FILES)
  get_filename_component(name ${path} NAME)
  configure_file(${path} ${VKC_WEB_PAGE_DIR}/${name} COPYONLY)
endforeach()

message(STATUS "The web page goes to ${VKC_WEB_PAGE_DIR}")
