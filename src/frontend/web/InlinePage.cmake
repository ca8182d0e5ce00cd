# Writes the page's index.html (cmake -P, at build time) with its style sheet and its own scripts
# inside it, so that one answer from the web server holds all the page needs for its first
# picture: PAGE is the folder of the page's sources, CARDS the title cards' script made by the
# build, OUTPUT the index.html to write. The scripts go in without their comment lines, which
# only their readers here need, not every browser that fetches them.
file(READ ${PAGE}/index.html html)

function(put_in tag text)
  string(FIND "${html}" "${tag}" at)
  if(at LESS 0)
    message(FATAL_ERROR "index.html has no ${tag}")
  endif()
  string(REPLACE "${tag}" "${text}" html "${html}")
  set(html "${html}" PARENT_SCOPE)
endfunction()

file(READ ${PAGE}/page.css style)
put_in("<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>")
foreach(name answers.js title_cards.js page.js touch.js)
  if(name STREQUAL "title_cards.js")
    file(READ ${CARDS} script)
  else()
    file(READ ${PAGE}/${name} script)
    string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" script "${script}")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "${script}")
  endif()
  put_in("<script src=\"${name}\"></script>" "<script>\n${script}</script>")
endforeach()
file(WRITE ${OUTPUT} "${html}")

# What builds from before the page held them left beside it.
get_filename_component(folder ${OUTPUT} DIRECTORY)
foreach(name page.css answers.js title_cards.js page.js touch.js)
  file(REMOVE ${folder}/${name})
endforeach()
