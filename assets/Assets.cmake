# The full-screen pictures: their sources in assets/pictures/ are turned into C++ at build time by
# the picture tool, and the result is compiled into the program's library.

add_executable(vkc_picture_tool
  ${CMAKE_SOURCE_DIR}/tools/picture_tool.cpp
  ${CMAKE_SOURCE_DIR}/tools/picture_codec.cpp
  ${CMAKE_SOURCE_DIR}/src/text/cp437.cpp)

set(VKC_PICTURES
  MainBackdrop
  ExitScreen
  NoVideoScreen
  CoderBackdrop
  CourierBackdrop
  MemberBackdrop
  DistroBackdrop)

set(VKC_PICTURE_SOURCES "")
foreach(picture IN LISTS VKC_PICTURES)
  list(APPEND VKC_PICTURE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures/${picture}.pic)
endforeach()

set(VKC_PICTURES_CPP ${CMAKE_BINARY_DIR}/generated/screen_images_data.cpp)
add_custom_command(
  OUTPUT ${VKC_PICTURES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vkc_picture_tool cpp ${VKC_PICTURES_CPP} ${VKC_PICTURE_SOURCES}
  DEPENDS vkc_picture_tool ${VKC_PICTURE_SOURCES}
  COMMENT "Compiling the screen pictures"
  VERBATIM)

# The pictures are a library of their own, so that the forms (which show their backdrops) and the
# shell both link them; only the pictures' header is visible through it.
set(VKC_PICTURES_ROOT ${CMAKE_BINARY_DIR}/layers/pictures)
file(MAKE_DIRECTORY ${VKC_PICTURES_ROOT}/shell)
if(NOT EXISTS ${VKC_PICTURES_ROOT}/shell/screen_images.h)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/shell/screen_images.h
       ${VKC_PICTURES_ROOT}/shell/screen_images.h SYMBOLIC)
endif()
add_library(vkc_pictures STATIC ${VKC_PICTURES_CPP})
target_include_directories(vkc_pictures PUBLIC ${VKC_PICTURES_ROOT})
target_link_libraries(vkc_pictures PUBLIC vkc_screen)
target_link_libraries(vkc_forms PUBLIC vkc_pictures)
target_link_libraries(vkc PUBLIC vkc_pictures)

# The codec goes into the library too, so that the tests can read and write picture sources.
target_sources(vkc PRIVATE ${CMAKE_SOURCE_DIR}/tools/picture_codec.cpp)
target_include_directories(vkc INTERFACE ${CMAKE_SOURCE_DIR}/tools)
