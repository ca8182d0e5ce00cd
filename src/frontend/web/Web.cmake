# The program in a web page, built with Emscripten into one folder of static files: index.html
# with its style, its scripts and the title cards it opens on, the program (vkcappgen.js and
# vkcappgen.wasm), the speaker's worklet, and the news and rules the viewer shows.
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
# The link reads the list of functions that never wait: a change to it links again.
set_property(TARGET vkcappgen_web APPEND PROPERTY LINK_DEPENDS
                                                  ${CMAKE_CURRENT_LIST_DIR}/never_waiting.json)

# The title card in each of the page's looks, drawn by the page itself until the program is
# there to draw it: made at build time by the program's own title card and raster, under node.
add_executable(vkc_title_cards_tool ${CMAKE_CURRENT_LIST_DIR}/tool/title_cards_tool.cpp)
target_link_libraries(vkc_title_cards_tool PRIVATE vkc_web)
target_link_options(vkc_title_cards_tool PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
set(VKC_TITLE_CARDS_SCRIPT ${CMAKE_BINARY_DIR}/generated/title_cards.js)
add_custom_command(
  OUTPUT ${VKC_TITLE_CARDS_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vkc_title_cards_tool ${VKC_TITLE_CARDS_SCRIPT}
  DEPENDS vkc_title_cards_tool
  COMMENT "Drawing the title cards for the web page"
  VERBATIM)

# index.html holds the page's style and its own scripts (InlinePage.cmake). The speaker's
# worklet is a file of its own, which the sound loads; the program's files are the link's.
set(VKC_WEB_PAGE_SOURCES index.html page.css answers.js page.js touch.js)
list(TRANSFORM VKC_WEB_PAGE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/page/)
add_custom_command(
  OUTPUT ${VKC_WEB_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_CURRENT_LIST_DIR}/page -DCARDS=${VKC_TITLE_CARDS_SCRIPT}
          -DOUTPUT=${VKC_WEB_PAGE_DIR}/index.html -P ${CMAKE_CURRENT_LIST_DIR}/InlinePage.cmake
  DEPENDS ${VKC_WEB_PAGE_SOURCES} ${VKC_TITLE_CARDS_SCRIPT}
          ${CMAKE_CURRENT_LIST_DIR}/InlinePage.cmake
  COMMENT "Putting the web page together"
  VERBATIM)
add_custom_target(vkc_web_page ALL DEPENDS ${VKC_WEB_PAGE_DIR}/index.html)
add_dependencies(vkcappgen_web vkc_web_page)
set(source ${CMAKE_CURRENT_LIST_DIR}/page/speaker.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
file(READ ${source} script)
string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" script "${script}")
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "${script}")
file(WRITE ${VKC_WEB_PAGE_DIR}/speaker.js "${script}")

# The news and rules shipped with the program go beside the page, where the viewer fetches
# them; a site puts its own in their place.
file(GLOB VKC_WEB_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/text/*)
foreach(path IN LISTS VKC_WEB_TEXT_FILES)
  get_filename_component(name ${path} NAME)
  configure_file(${path} ${VKC_WEB_PAGE_DIR}/${name} COPYONLY)
endforeach()

message(STATUS "The web page goes to ${VKC_WEB_PAGE_DIR}")
