# The program in a web page, built with Emscripten into one folder of static files.
set(VKC_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the web page's files go")
# The picture tool runs at build time under node, on the host's own files.
target_link_options(vkc_picture_tool PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
